import type { onboarding as englishOnboarding } from '../english/onboarding';

export const onboarding: typeof englishOnboarding = {
  welcomeTitle: '¡Bienvenido! Configuremos Nuvra',
  grantInOrder: 'Concede estos permisos a Nuvra',
  required: 'obligatorio',
  optional: 'opcional',
  granted: 'Concedido',
  grant: 'Conceder',
  accessibilityTitle: 'Accesibilidad',
  accessibilityDetail:
    'Detecta tu tecla de dictado y escribe tus palabras. Esto permite que Kovi funcione en cualquier app.',
  microphoneTitle: 'Micrófono',
  microphoneDetail:
    'Permite que Kovi escuche lo que dices. Kovi solo puede escuchar cuando se mantiene presionada tu tecla de dictado.',
  enterNuvra: 'Entrar a Nuvra →',
  grantToContinue: 'Concede Accesibilidad + Micrófono para continuar',
  greyHintNote:
    'Solución de problemas: Si un permiso sigue en gris después de activarlo en Ajustes del Sistema, desactiva Nuvra y vuelve a activarlo en ese panel — el estado aquí se actualizará en un segundo. Si eso tampoco funciona, haz clic en Nuvra ahí, luego en el ícono de menos, e intenta conceder los permisos en Nuvra de nuevo.',
  modelsTitle: 'Preparando tus modelos',
  modelsDetail:
    'Nuvra descarga lo que necesita para ofrecerte todas sus funciones. La descarga continúa automáticamente en segundo plano después de que entres, así que pueden pasar unos minutos antes de que puedas usar las transformaciones y el comando de respuesta.',
  downloadingModels: 'Descargando modelos…',
  stepLabel: (a: number | string, b: number | string) => `Paso ${a} de ${b}`,
};
