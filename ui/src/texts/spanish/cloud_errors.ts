import type { cloudErrors as englishCloudErrors } from '../english/cloud_errors';

export const cloudErrors: typeof englishCloudErrors = {
  no_api_key:
    'No hay ninguna clave de API guardada para este proveedor. Agrega una en Nube para usar las acciones en la nube.',
  auth_failed: 'Esa clave de API fue rechazada. Revísala en Nube — puede estar revocada o mal escrita.',
  quota_exhausted: 'Tu cuenta con este proveedor se quedó sin saldo. Esperar no ayuda — recárgala en su sitio.',
  rate_limited: 'El proveedor está limitando tu clave en este momento. Espera un poco e inténtalo de nuevo.',
  timeout: 'La solicitud tardó demasiado y se detuvo. Inténtalo de nuevo.',
  network: 'No se pudo conectar con el proveedor. Revisa tu conexión a internet e inténtalo de nuevo.',
  model_unavailable: 'El proveedor no reconoce ese modelo. Revisa el nombre del modelo en Nube.',
  too_large: 'Ese archivo es demasiado grande para enviarlo a este proveedor.',
  content_rejected: 'El proveedor se negó a responder esta solicitud.',
  unsupported_attachment:
    'Este proveedor no acepta ese tipo de archivo. Prueba con otro proveedor, o adjúntalo como texto.',
  provider_error: 'El proveedor tuvo un problema al responder. Normalmente funciona si lo intentas otra vez.',
  key_store_unavailable:
    'Nuvra no pudo acceder a tu llavero para leer la clave de API. Desbloquéalo e inténtalo de nuevo.',
  malformed:
    'El proveedor rechazó esa solicitud. Revisa tu clave de API — si es correcta, entonces el error es nuestro.',
  retry: 'Intentar de nuevo',
  openSettings: 'Abrir Nube',
  dismiss: 'Descartar',
  truncated: 'Esta respuesta se cortó antes de terminar.',
};
