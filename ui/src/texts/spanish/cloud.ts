import type { cloud as englishCloud } from '../english/cloud';

export const cloud: typeof englishCloud = {
  pageTitle: 'Kovi Nube',
  heroTag: 'Conecta tu cuenta de IA',
  heroTitleLead: 'Dale un segundo cerebro a Kovi',
  heroTitleAccent: 'con Gemini, ChatGPT o Claude',
  heroSub:
    'Desbloquea escritura avanzada, redacción de correos, resúmenes de PDF, análisis de capturas de pantalla — todo lo que haces con IA, directamente desde Kovi.',
  useHeading: 'Cómo usarla',
  useHeadingIntro:
    'Di “Kovi nube” y luego dale cualquier instrucción que normalmente le darías a un modelo de IA. No hay frases fijas que aprender.',
  useExample1: '“Kovi nube, resume este PDF.”',
  useExample2: '“Kovi nube, explica esta gráfica.”',
  useExample3: '“Kovi nube, hazlo más formal.”',
  useExample4: '“Kovi nube, genera ideas.”',
  useAnywhereHeading: 'Kovi en cualquier lugar',
  useAnywhereBodyMac:
    'Abre un chat de IA temporal desde cualquier lugar. Presiona dos veces Comando izquierdo para abrir una tarjeta y escribirle a Kovi Nube.',
  useAnywhereBodyWindows:
    'Abre un chat de IA temporal desde cualquier lugar. Presiona dos veces Alt izquierdo para abrir una tarjeta y escribirle a Kovi Nube.',
  useAnywhereNote:
    'Kovi Nube conserva parte del contexto de la conversación, pero no está diseñada para conversaciones largas.',
  noteLabel: 'Nota:',
  optionalEyebrow: 'Opcional',
  optionalBody:
    'Kovi Nube es completamente opcional. El dictado, la limpieza y los comandos locales que usas todos los días siguen funcionando directamente en tu dispositivo. Pero si quieres, puedes conectar tu propio proveedor de IA para darle instrucciones abiertas con texto, documentos e imágenes.',
  privacyEyebrow: 'Privacidad',
  privacyIntro:
    'Tú eliges qué se envía. Nuvra simplemente te ayuda a enviar el texto que selecciones, documentos o capturas de pantalla al proveedor de IA que elijas, igual que si usaras Gemini, ChatGPT o Claude directamente.',
  privacyKeyHandling: 'Tu clave de API se guarda de forma segura en el llavero de tu computadora.',
  privacyGeminiHeading: 'Gemini — Gratis',
  privacyGeminiBody:
    'Creemos que es una buena forma de probar Kovi Nube. No se cobra nada y no requiere tarjeta de crédito. Algunos modelos más ligeros y elegibles de Gemini incluyen uso gratuito de la API.',
  privacyGeminiCaveat:
    'Ten en cuenta que Google puede usar las solicitudes y respuestas del nivel gratuito para mejorar sus productos. Solo algunos modelos están disponibles de forma gratuita y están sujetos a límites de uso.',
  privacyPaidHeading: 'ChatGPT y Claude',
  privacyPaidBody:
    'Accede a modelos ligeros y a otros más potentes. El uso de la API se factura por separado a través de tu proveedor, no de Nuvra. OpenAI y Anthropic no usan los datos enviados a sus API para entrenar sus modelos por defecto.',
  privacyPaidCost:
    'OpenAI y Anthropic requieren, cada uno, un mínimo de $5 en crédito prepagado para usar su API.',
  privacyPaidEstimate:
    'En nuestras pruebas, $5 suele durar entre 2 y 3 meses de uso normal de Kovi Nube para un usuario promedio. El uso real depende de los modelos que elijas y de cómo uses Kovi Nube.',
  setupHeading: 'Configurar',
  setupStepGeminiSignInTitle: 'Inicia sesión con Google',
  setupStepGeminiSignInSub: 'No necesitas tarjeta de crédito, solo tu cuenta de Google.',
  setupStepGeminiKeyTitle: 'Crea tu clave',
  setupStepGeminiKeySub:
    'Haz clic en “Crear clave de API” (“Create API key” si la página está en inglés) y cópiala.',
  setupStepOpenAiAccountTitle: 'Crea una cuenta',
  setupStepOpenAiAccountSub: 'Solo tienes que hacerlo la primera vez.',
  setupStepOpenAiBillingTitle: 'Agrega facturación',
  setupStepOpenAiBillingSub: [
    'Agrega una tarjeta y al menos $5 de crédito prepagado. La clave en sí es gratis, pero no funcionará sin saldo. ',
    'Desactiva',
    ' la recarga automática si solo quieres agregar crédito una vez.',
  ],
  setupStepOpenAiKeyTitle: 'Crea tu clave',
  setupStepOpenAiKeySub:
    'Haz clic en “Create new secret key” (crear nueva clave secreta) — la consola de OpenAI solo está en inglés — y cópiala de inmediato: solo se muestra una vez.',
  setupStepAnthropicAccountTitle: 'Crea una cuenta',
  setupStepAnthropicAccountSub: 'Solo tienes que hacerlo la primera vez.',
  setupStepAnthropicBillingTitle: 'Agrega facturación',
  setupStepAnthropicBillingSub: [
    'Agrega una tarjeta y al menos $5 de crédito prepagado. Solo pagas por lo que uses. Mantén la recarga automática ',
    'desactivada',
    ' a menos que quieras que tu saldo se recargue automáticamente.',
  ],
  setupStepAnthropicKeyTitle: 'Crea tu clave',
  setupStepAnthropicKeySub:
    'Haz clic en “Create Key” (“Crear clave” si la página se muestra en español) y cópiala de inmediato: solo se muestra una vez.',
  setupStep2Title: 'Pégala abajo',
  setupStep2Sub: 'Se guarda de forma segura en tu llavero.',
  setupStep3Title: 'Verifica la conexión',
  setupStep3Sub: 'Verifica que todo funcione correctamente.',
  setupOpenProviderLink: (a: number | string) => `Abrir ${a} ↗`,
  setupDocsLink: 'Instrucciones oficiales ↗',
  cloudProviderAnthropic: 'Claude',
  cloudProviderOpenAi: 'ChatGPT',
  cloudProviderGemini: 'Gemini',
  cloudProviderAnthropicOpenTarget: 'Anthropic',
  cloudProviderOpenAiOpenTarget: 'OpenAI',
  cloudProviderGeminiOpenTarget: 'Google AI Studio',
  cloudProviderAnthropicNote:
    'Esto es independiente de tu suscripción normal de Claude. Nuvra se conecta a través de una cuenta de API, que tiene su propia configuración y facturación.',
  cloudProviderOpenAiNote:
    'Esto es independiente de tu suscripción normal de ChatGPT. Nuvra se conecta a través de una cuenta de API, que tiene su propia configuración y facturación.',
  cloudProviderGeminiNote:
    'Esto es independiente de la app normal de Gemini. Nuvra se conecta a través de Google AI Studio, que usa su propia clave de API y tiene sus propios límites de uso. Puedes obtener una clave de API de Gemini gratis, pero Google puede usar las solicitudes del nivel gratuito para mejorar sus productos.',
  cloudKeyPlaceholder: 'Pega tu clave de API',
  cloudKeySave: 'Guardar clave',
  cloudKeyRemove: 'Eliminar',
  cloudKeyStored: (a: number | string) => `Clave guardada en tu llavero (${a})`,
  cloudKeyMissing: 'No hay ninguna clave guardada',
  cloudModelTitle: 'Modelo',
  cloudModelSubAnthropic:
    'Elige un modelo para equilibrar costo y capacidad. El uso de la API lo factura directamente Anthropic, no Nuvra.',
  cloudModelSubOpenAi:
    'Elige un modelo para equilibrar costo y capacidad. El uso de la API lo factura directamente OpenAI, no Nuvra.',
  cloudModelSubGemini:
    'Elige un modelo para equilibrar capacidad y límites de uso. El uso está sujeto a los límites del nivel gratuito de Google.',
  cloudModelPlaceholder: (a: number | string) => `Por defecto: ${a}`,
  cloudModelCustomLabel: 'Personalizado…',
  cloudModelCustomDesc: 'Escribe el id de un modelo específico',
  cloudModelPerDollar: (a: number | string) => `≈ ${a} usos por $1`,
  cloudModelFree: 'Gratis',
  cloudModelBackToList: 'Elegir de la lista',
  cloudModelRecommended: 'Recomendado',
  geminiRateLimitsTitle: 'Límites del nivel gratuito',
  geminiRateLimitsStat: (a: number | string, b: number | string, c: number | string) =>
    `${a} solicitudes/min · ${b}k tokens/min · ${c} solicitudes/día`,
  geminiRateLimitsCaveat: 'Actualizado 08/2026. Google puede cambiar estos límites sin previo aviso.',
  geminiRateLimitsLink: 'consulta tus límites en AI Studio',
  openAiTokenValueTitle: 'Lo que obtienes con $5',
  openAiTokenValueTokens: (a: number | string, b: number | string) => `${a} tokens de entrada o ${b} tokens de salida`,
  openAiTokenValueTasks: (a: number | string, b: number | string) =>
    `≈ ${a} borradores de correo o ≈ ${b} resúmenes de PDF`,
  openAiTokenValueCaveat:
    'Basado en un borrador de correo típico de 250 palabras y un resumen de un PDF de 5 páginas. Son estimaciones aproximadas, no garantías; el uso real varía de una persona a otra. Actualizado 08/2026 según los precios por token de OpenAI.',
  openAiTokenValueLink: 'consulta tu uso en la plataforma de OpenAI',
  anthropicTokenValueTitle: 'Lo que obtienes con $5',
  anthropicTokenValueTokens: (a: number | string, b: number | string) => `${a} tokens de entrada o ${b} tokens de salida`,
  anthropicTokenValueTasks: (a: number | string, b: number | string) =>
    `≈ ${a} borradores de correo o ≈ ${b} resúmenes de PDF`,
  anthropicTokenValueCaveat:
    'Basado en un borrador de correo típico de 250 palabras y un resumen de un PDF de 5 páginas. Son estimaciones aproximadas, no garantías; el uso real varía de una persona a otra. Actualizado 08/2026 según los precios por token de Anthropic.',
  anthropicTokenValueLink: 'consulta tu uso en la plataforma de Claude',
  cloudTestTitle: 'Verificar conexión',
  cloudTestSub:
    'Envía una breve solicitud de prueba con la clave de arriba para que confirmes que funciona. Cuesta aproximadamente 0.003 centavos.',
  cloudTestSubGemini:
    'Envía una breve solicitud de prueba con la clave de arriba para que confirmes que funciona.',
  cloudTestSend: 'Verificar conexión',
  cloudTestSending: 'Enviando…',
  cloudTestUsage: (a: number | string, b: number | string) => `${a} tokens de entrada / ${b} de salida`,
  historyHeading: 'Historial de Kovi Nube',
  historyEmpty:
    'Tus resultados de Kovi Nube aparecerán aquí. Di “Kovi nube” y una instrucción para probarlo.',
  historyRemove: 'Eliminar',
  historyFilterAll: 'Todos',
  historyNoMatchesQuery: (a: number | string) => `Ningún resultado coincide con “${a}”.`,
  historyNoMatchesFilter: 'Ningún resultado coincide con este filtro.',
};
