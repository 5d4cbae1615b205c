// The Spanish command catalogue, as stored: Mac key names, rewritten for Windows when prepared.
// Keep it in step with the English one: same sections, entries, icons, flags and groups, same order.
import type { HowItWorksStep, StoredSection } from './catalogue_types';

const SAY_ALONE = 'Dilo solo.';
const SAY_ALONE_OR_AT_END = 'Dilo solo o al final de lo que estés dictando.';
const VERBATIM = 'Literal — sin modelo ni reescritura';
const DRAFT_CURSOR = 'Tu cursor quedará listo para escribir. También puedes seguir dictando en varios turnos.';
const EMAIL_BODY_USAGE = 'Dilo solo y luego escribe el cuerpo del correo, o dilo primero y luego dicta el cuerpo.';
const MESSAGE_USAGE = 'Dilo solo y luego escribe el mensaje, o dilo primero y luego dicta el mensaje.';
const TIERS = ['Rápida', 'Óptima'] as const;

export const SPANISH_CATALOGUE: readonly StoredSection[] = [
  {
    id: 'everyday',
    title: 'Cotidianos',
    commands: [
      {
        icon: 'enter',
        trigger: 'kovi intro',
        purpose: 'Presiona Intro después de tu dictado.',
        usageNote: SAY_ALONE_OR_AT_END,
        example: '“¿Cuál es la capital de Ecuador? Kovi, intro.”',
      },
      {
        icon: 'undo',
        trigger: 'kovi deshacer',
        purpose: 'Presiona Cmd + Z para deshacer el último cambio en la app actual.',
        usageNote: SAY_ALONE_OR_AT_END,
        example: '“Envía el informe el viernes. Mejor no, eso está mal. Kovi, deshacer.”',
        note: 'Si lo dices al final de un dictado, cancela ese dictado en lugar de deshacer el último cambio. No se pega ni se deshace nada.',
      },
      {
        icon: 'redo',
        trigger: 'kovi pega',
        purpose:
          'Vuelve a pegar tu dictado más reciente donde esté el cursor. Es útil si el texto no se pegó o si quieres seguir haciendo otra cosa mientras dictas.',
        usageNote: SAY_ALONE,
        note: 'Usa tu último dictado a Kovi, no el portapapeles de tu computadora.',
      },
      {
        icon: 'copy',
        trigger: 'kovi copia',
        purpose: 'Copia el dictado limpio en lugar de pegarlo.',
        usageNote: 'Dilo al principio o al final de tu dictado.',
      },
      {
        icon: 'app',
        trigger: 'kovi abre [app]',
        purpose: 'Abre una app por su nombre.',
        usageNote: SAY_ALONE,
        example: '“Kovi, abre Spotify.”',
        alsoTyped: true,
      },
      {
        icon: 'search',
        trigger: 'kovi busca archivo',
        purpose: 'Abre la búsqueda de Google Drive en tu navegador con tu dictado como consulta.',
        usageNote: 'Dilo primero y luego dicta lo que quieres buscar, o dilo solo para abrir Drive sin buscar nada.',
        example: '“Kovi, busca archivo, contrato de arriendo.”',
        note: 'Este comando abre Google Drive, no la búsqueda de archivos de tu computadora. Nuvra solo abre la página de búsqueda de Drive: no lee tu Drive. Debes tener una sesión iniciada en Google Drive en tu navegador.',
        alsoTyped: true,
      },
      {
        icon: 'search',
        trigger: 'kovi busca en internet',
        purpose: 'Abre una búsqueda de Google en tu navegador con tu dictado como consulta.',
        usageNote: 'Dilo primero y luego dicta lo que quieres buscar.',
        example: '“Kovi, busca en internet, mejor pizza en Ecuador.”',
        note: 'Nuvra solo abre la página de resultados de Google; no lee los resultados.',
        alsoTyped: true,
      },
      {
        icon: 'transforms',
        trigger: 'kovi resumen',
        purpose: 'Resume el texto resaltado en unas pocas frases.',
        usageNote: 'Dilo solo, con texto resaltado.',
        example: 'Resalta un pasaje → di "Kovi, resumen" → el resumen aparece en la tarjeta.',
        alsoTyped: true,
      },
      {
        icon: 'transforms',
        trigger: 'kovi traduce',
        purpose: 'Traduce al inglés el texto resaltado o lo que dictes.',
        usageNote: 'Dilo solo con texto resaltado, o dilo primero y luego dicta el contenido.',
        example: 'Resalta un pasaje → di "Kovi, traduce" → la traducción aparece en la tarjeta.',
        alsoTyped: true,
        typedNote: 'Por escrito, solo se reconoce el comando “Kovi traduce” y debe usarse con texto resaltado en una vista de solo lectura.',
      },
    ],
  },
  {
    id: 'history-tags',
    title: 'Historial y etiquetas',
    description:
      'Tu historial de dictado está en la página de Inicio. Las etiquetas y los términos de búsqueda deben ser de una sola palabra.',
    commands: [
      {
        icon: 'mic',
        trigger: 'kovi abre historial',
        purpose: 'Muestra tu historial de dictado en Kovi.',
        usageNote: SAY_ALONE,
        note: 'También puedes decir simplemente “Kovi, historial.”',
        alsoTyped: true,
      },
      {
        icon: 'mic',
        trigger: 'kovi abre historial [palabra]',
        purpose: 'Busca dictados que contengan la palabra de búsqueda.',
        usageNote: SAY_ALONE,
        example: '“Kovi, abre historial álgebra.”',
        alsoTyped: true,
      },
      {
        icon: 'mic',
        trigger: 'kovi abre etiqueta [palabra]',
        purpose: 'Muestra los dictados que tengan una etiqueta específica.',
        usageNote: SAY_ALONE,
        example: '“Kovi, abre etiqueta álgebra.”',
        alsoTyped: true,
      },
      {
        icon: 'tag',
        trigger: 'kovi etiqueta [palabra]',
        purpose: 'Añade una etiqueta al dictado actual.',
        usageNote: 'Dilo al final de lo que acabas de dictar.',
        example: '“La fórmula cuadrática. Kovi, etiqueta álgebra.”',
      },
      {
        icon: 'clip',
        trigger: 'kovi recorte [palabra]',
        purpose: 'Guarda en el Historial el texto que tengas resaltado, opcionalmente con una etiqueta.',
        usageNote:
          'Dilo solo, con el texto que quieras guardar resaltado. Omite la palabra y di solo “Kovi, recorte” para guardarlo sin etiqueta.',
        example: '“Kovi, recorte álgebra.”',
        note: 'No cuenta para tus estadísticas porque no se dictó nada en voz alta.',
        alsoTyped: true,
        typedNote:
          'El comando escrito usa una pulsación de tecla real, por lo que funciona mejor con texto que solo estás leyendo, como una página web, un PDF o una respuesta de chat. En un campo editable, la pulsación reemplaza primero el texto resaltado y el comando no llega a ejecutarse.',
      },
    ],
  },
  {
    id: 'tasks-reminders',
    title: 'Tareas y recordatorios',
    commands: [
      {
        icon: 'tasks',
        trigger: 'kovi nueva tarea',
        purpose: 'Crea una tarea nueva.',
        usageNote: 'Dilo primero y luego dicta la tarea.',
        example: '“Kovi, nueva tarea. Ayudar a conseguir pizza.”',
        alsoTyped: true,
      },
      {
        icon: 'tasks',
        trigger: 'kovi abre tareas',
        purpose: 'Muestra tus tareas pendientes en Kovi.',
        usageNote: SAY_ALONE,
        note: 'También puedes decir simplemente “Kovi, tareas.”',
        alsoTyped: true,
      },
      {
        icon: 'bell',
        trigger: 'kovi nuevo recordatorio',
        purpose: 'Crea un recordatorio con fecha y hora.',
        usageNote: 'Dilo primero y luego dicta el recordatorio, incluyendo la fecha y la hora con AM o PM.',
        example: '“Kovi, nuevo recordatorio, viernes a las 12 PM, enviarle el presupuesto a Laura.”',
        note: 'Debes incluir una fecha y una hora, indicando AM o PM. Kovi siempre te pide Confirmar o Descartar antes de guardar un recordatorio. Si la tarjeta no aparece, el recordatorio no se creó.',
        alsoTyped: true,
      },
      {
        icon: 'bell',
        trigger: 'kovi abre recordatorios',
        purpose: 'Muestra tus próximos recordatorios en Kovi.',
        usageNote: SAY_ALONE,
        note: 'También puedes decir simplemente “Kovi, recordatorios.”',
        alsoTyped: true,
      },
    ],
  },
  {
    id: 'notes',
    title: 'Notas',
    commands: [
      {
        icon: 'notes',
        trigger: 'kovi nueva nota',
        purpose: 'Crea una nota en blanco y la muestra en una tarjeta editable de Kovi. No necesita texto seleccionado.',
        usageNote: SAY_ALONE,
        example: 'Di “Kovi, nueva nota.” → escribe o dicta en la tarjeta → Confirmar.',
        note: 'Si eliges Descartar, la nota que acabas de crear se elimina en lugar de quedar vacía en Notas. La tarjeta se mantiene abierta durante el dictado, así que puedes seguir hablando en varios turnos.',
        alsoTyped: true,
      },
      {
        icon: 'notes',
        trigger: 'kovi abre notas',
        purpose: 'Muestra en Kovi una lista de tus notas, empezando por la más reciente.',
        usageNote: SAY_ALONE,
        note: 'También puedes decir simplemente “Kovi, notas.”',
        alsoTyped: true,
      },
    ],
  },
  {
    id: 'documents',
    title: 'Documentos',
    description: {
      windows:
        'Abre documentos de referencia o rellena plantillas guardados en la página de Documentos de Nuvra, no los archivos de tu computadora. Usa el nombre que les diste en Nuvra, no el nombre original del archivo.',
      mac: 'Abre documentos de referencia o rellena plantillas guardados en la página de Documentos de Nuvra, no los archivos del Finder. Usa el nombre que les diste en Nuvra, no el nombre original del archivo.',
    },
    commands: [
      {
        icon: 'file',
        trigger: 'kovi muéstrame mi [documento]',
        purpose: 'Abre la vista previa de un Documento de referencia directamente en la tarjeta — sin cambiar de app.',
        usageNote: SAY_ALONE,
        example: '“Kovi, muéstrame mi CV.”',
        note: 'Usa el nombre corto que le diste al documento en Nuvra, no el nombre original del archivo. Acepta archivos PDF e imágenes (PNG, JPG, HEIC). También puedes decir “enséñame” en vez de “muéstrame”.',
        alsoTyped: true,
      },
      {
        icon: 'file',
        trigger: 'kovi rellena mi [plantilla]',
        purpose: 'Abre el formulario para completar una Plantilla guardada en la página de Documentos.',
        usageNote: SAY_ALONE,
        example: '“Kovi, rellena mi factura.”',
        note: 'Usa el nombre corto que le diste a la plantilla en Nuvra, no el nombre original del archivo. Acepta archivos .docx y .txt, además de plantillas creadas directamente en Nuvra. También puedes decir “completa” en vez de “rellena”.\n\nAbre el formulario para que tú lo completes — no recoge los valores de los campos por voz.',
        alsoTyped: true,
      },
    ],
  },
  {
    id: 'recordings',
    title: 'Grabaciones',
    commands: [
      {
        icon: 'record',
        trigger: 'kovi graba',
        purpose: 'Muestra una tarjeta en Kovi con la opción de iniciar una grabación larga.',
        usageNote: SAY_ALONE,
        example: 'Di “Kovi, graba.” → Iniciar grabación en la tarjeta → di “Kovi, detén grabación.” → Detener grabación cuando termines.',
        note: {
          windows:
            'Decir el comando solo nunca inicia una grabación automáticamente. La tarjeta siempre te pide confirmación, como cualquier otra tarjeta de confirmación de Kovi. Cerrar la tarjeta no detiene una grabación que ya esté en curso. Di “Kovi, detén grabación” y confirma para detenerla.\n\nNota: escritorios como GNOME y KDE Plasma muestran un ícono de micrófono en la barra superior o en la bandeja del sistema mientras se esté grabando algo.',
          mac: 'Decir el comando solo nunca inicia una grabación automáticamente. La tarjeta siempre te pide confirmación, como cualquier otra tarjeta de confirmación de Kovi. Cerrar la tarjeta no detiene una grabación que ya esté en curso. Di “Kovi, detén grabación” y confirma para detenerla.\n\nNota: macOS muestra un punto naranja de micrófono en la barra de menús mientras se esté grabando algo.',
        },
        alsoTyped: true,
      },
    ],
  },
  {
    id: 'dictionary-snippets',
    title: 'Diccionario y fragmentos',
    commands: [
      {
        icon: 'dictionary',
        trigger: 'kovi diccionario',
        purpose: 'Prepara una palabra mal escuchada como una nueva entrada del Diccionario, lista para corregir.',
        usageNote: SAY_ALONE,
        example: 'Resalta “Shivon” → di “Kovi, diccionario.” → corrige la ortografía a “Siobhan” en la tarjeta → Confirmar.',
        note: 'Ambos campos empiezan con el texto resaltado. Normalmente, solo tendrás que corregir unas letras en el campo de ortografía correcta.',
      },
      {
        icon: 'snippets',
        trigger: 'kovi fragmento',
        purpose:
          'Prepara el texto resaltado como la expansión de un nuevo Fragmento para que puedas asignarle una frase disparadora.',
        usageNote: SAY_ALONE,
        example: 'Resalta laura.mendez@ejemplo.com → di “Kovi, fragmento.” → escribe “mi correo del trabajo” en la tarjeta → Confirmar.',
      },
      {
        icon: 'snippets',
        trigger: '[disparador]',
        purpose: 'Inserta la expansión asociada a una de tus frases disparadoras guardadas.',
        usageNote:
          'No necesitas decir “Kovi”. Presiona Opción derecha, escribe la frase disparadora y vuelve a presionar Opción derecha para ejecutarla.',
        note: 'Funciona con cualquier frase disparadora que hayas guardado. Adminístralas desde la página Fragmentos.',
        typed: true,
        typedOnly: true,
        groupLabel: 'Usar un fragmento guardado',
      },
    ],
  },
  {
    id: 'mail',
    title: 'Correo',
    description: {
      windows:
        'Solo envía a contactos guardados en la página de Correo y WhatsApp de Nuvra (no tus Contactos), y siempre como un borrador ya redactado en tu app de correo predeterminada — Kovi nunca lo envía por ti.\n\nCada borrador se abre primero en una tarjeta de Confirmar/Descartar; si no aparece una tarjeta, no se redactó nada. Al confirmar, se entrega directo a tu app de correo ya completado — ahí tendrás que pulsar Enviar tú mismo.\n\nUn correo muy largo se copia a tu portapapeles en lugar de ir al borrador. Si prefieres evitar por completo tu app de correo, puedes copiar el correo en su lugar y pegarlo donde quieras.',
      mac: 'Solo envía a contactos guardados en la página de Correo y WhatsApp de Nuvra (no la app Contactos de tu Mac), y siempre como un borrador ya redactado en tu app de correo predeterminada — Kovi nunca lo envía por ti.\n\nCada borrador se abre primero en una tarjeta de Confirmar/Descartar; si no aparece una tarjeta, no se redactó nada. Al confirmar, se entrega directo a tu app de correo ya completado — ahí tendrás que pulsar Enviar tú mismo.\n\nUn correo muy largo se copia a tu portapapeles en lugar de ir al borrador. Si prefieres evitar por completo tu app de correo, puedes copiar el correo en su lugar y pegarlo donde quieras.',
    },
    commands: [
      {
        icon: 'mail',
        trigger: 'kovi correo',
        purpose: 'Prepara un borrador vacío o uno con tu dictado exactamente como lo dijiste.',
        usageNote: EMAIL_BODY_USAGE,
        example: '“Kovi, correo: mañana por la mañana te envío el contrato firmado.”',
        note: `${DRAFT_CURSOR}\nTendrás que completar el destinatario, el asunto y el nombre en el saludo.`,
        alsoTyped: true,
        typedNote:
          'Por escrito, solo se reconoce el comando “Kovi correo”, sin nada antes ni después. El cuerpo se escribe directamente en la tarjeta del borrador.',
        groupLabel: VERBATIM,
      },
      {
        icon: 'mail',
        trigger: 'kovi correo a [contacto]',
        purpose: 'Prepara un borrador vacío o uno con tu dictado exactamente como lo dijiste, dirigido a un contacto guardado.',
        usageNote: EMAIL_BODY_USAGE,
        example: '“Kovi, correo a Laura: la reunión se movió al jueves a las 3 PM.”',
        note: `${DRAFT_CURSOR}\nSolo tendrás que completar el asunto.`,
        alsoTyped: true,
        typedNote:
          'Por escrito, solo se reconoce el comando “Kovi correo” seguido del nombre del contacto, sin nada más. El cuerpo se escribe directamente en la tarjeta del borrador.',
        groupLabel: VERBATIM,
      },
      {
        icon: 'mail',
        trigger: 'kovi responde',
        purpose: 'Redacta una respuesta a un correo que hayas resaltado.',
        usageNote: 'Dilo solo, con el correo al que estás respondiendo ya resaltado.',
        example: 'Resalta un correo de Daniel → di “Kovi, responde.” → se redacta una respuesta en la tarjeta de Correo.',
        note: 'La respuesta aparece en una tarjeta para Confirmar o Descartar. Revísala antes de confirmar.',
        alsoTyped: true,
        typedNote:
          'El comando escrito usa una pulsación de tecla real, por lo que es más seguro cuando el correo está en una vista de solo lectura. En un campo editable, la pulsación reemplaza primero el texto resaltado y el comando no llega a ejecutarse.',
        groupLabel: 'Redactado por un modelo',
      },
    ],
  },
  {
    id: 'whatsapp',
    title: 'WhatsApp',
    description: {
      windows:
        'Solo envía a contactos guardados en la página de Correo y WhatsApp de Nuvra (no a tus Contactos), y siempre abre WhatsApp con el mensaje ya escrito — Kovi nunca lo envía por ti.\n\nCada mensaje se abre primero en una tarjeta de Confirmar/Descartar; si no aparece una tarjeta, no se redactó nada. Al confirmar, se entrega directo a WhatsApp ya completado — ahí tendrás que pulsar Intro tú mismo para enviarlo.\n\nSi WhatsApp no está instalado, se te dirigirá a un navegador. También puedes copiar el mensaje en su lugar y pegarlo donde quieras.',
      mac: 'Solo envía a contactos guardados en la página de Correo y WhatsApp de Nuvra (no a la app Contactos de tu Mac), y siempre abre WhatsApp con el mensaje ya escrito — Kovi nunca lo envía por ti.\n\nCada mensaje se abre primero en una tarjeta de Confirmar/Descartar; si no aparece una tarjeta, no se redactó nada. Al confirmar, se entrega directo a WhatsApp ya completado — ahí tendrás que pulsar Retorno tú mismo para enviarlo.\n\nSi WhatsApp no está instalado, se te dirigirá a un navegador. También puedes copiar el mensaje en su lugar y pegarlo donde quieras.',
    },
    commands: [
      {
        icon: 'whatsapp',
        trigger: 'kovi whatsapp',
        purpose: 'Prepara un mensaje de WhatsApp vacío o uno con tu dictado exactamente como lo dijiste.',
        usageNote: MESSAGE_USAGE,
        example: '“Kovi, whatsapp: voy cinco minutos tarde.”',
        note: `${DRAFT_CURSOR}\nTendrás que llenar el destinatario.`,
        alsoTyped: true,
        typedNote:
          'Por escrito, solo se reconoce el comando “Kovi WhatsApp”, sin nada antes ni después. El mensaje se escribe directamente en la tarjeta.',
        groupLabel: VERBATIM,
      },
      {
        icon: 'whatsapp',
        trigger: 'kovi whatsapp a [contacto]',
        purpose:
          'Prepara un mensaje de WhatsApp vacío o uno con tu dictado exactamente como lo dijiste, dirigido al número de WhatsApp de un contacto guardado.',
        usageNote: MESSAGE_USAGE,
        example: '“Kovi, whatsapp a Laura: voy cinco minutos tarde.”',
        note: `${DRAFT_CURSOR}\nEl número del destinatario ya está puesto.`,
        alsoTyped: true,
        typedNote:
          'Por escrito, solo se reconoce el comando “Kovi WhatsApp” seguido del nombre del contacto, sin nada más. El mensaje se escribe directamente en la tarjeta.',
        groupLabel: VERBATIM,
      },
    ],
  },
  {
    id: 'models',
    title: 'Modelos',
    commands: [
      {
        icon: 'settings',
        trigger: 'kovi transcripción [nivel]',
        purpose: 'Cambia la transcripción al nivel que elijas.',
        usageNote: SAY_ALONE,
        options: TIERS,
      },
      {
        icon: 'settings',
        trigger: 'kovi limpieza [nivel]',
        purpose: 'Cambia la limpieza al nivel que elijas.',
        usageNote: SAY_ALONE,
        options: TIERS,
      },
    ],
  },
  {
    id: 'spoken-formatting',
    title: 'Formato hablado',
    description: 'Dilo durante el dictado para insertar el formato en lugar de escribir las palabras literalmente.',
    commands: [
      { icon: 'enter', trigger: 'kovi nueva línea', purpose: 'Añade un salto de línea.' },
      { icon: 'enter', trigger: 'kovi nuevo párrafo', purpose: 'Empieza un párrafo nuevo.' },
    ],
  },
];

export const SPANISH_STEPS: readonly HowItWorksStep[] = [
  {
    icon: 'mic',
    title: 'Dicta',
    detail:
      'Mantén presionada tu tecla de dictado (Fn por defecto — cámbiala en Configuración) y habla. Suéltala para limpiar y pegar el texto.',
  },
  {
    icon: 'mic',
    title: 'Modo manos libres',
    detail:
      'Presiona tu tecla de dictado dos veces, rápido, para empezar a dictar sin mantenerla presionada. Vuelve a presionarla dos veces para detenerte.',
  },
  {
    icon: 'commands',
    title: 'Escribe un comando',
    detail:
      'Presiona Opción derecha, escribe un comando y vuelve a presionar Opción derecha para ejecutarlo. Busca la etiqueta “También escrito” más abajo o usa el filtro Comandos escritos para ver todos los que funcionan así. Funciona en cualquier lugar de tu computadora, incluso fuera de un campo de texto. Kovi borra automáticamente lo que escribiste en cuanto se ejecuta el comando.',
    note: 'Kovi cambia de color mientras el modo de comando escrito está activo. Ese es el único momento en que Kovi lee lo que escribes.',
  },
  {
    icon: 'bluetooth',
    title: '¿Usas Bluetooth o audio inalámbrico?',
    detail:
      'Entendemos que la música puede ser parte esencial de tu forma de trabajar. Sin embargo, los micrófonos Bluetooth y otros micrófonos inalámbricos pueden reducir considerablemente la precisión del dictado. Para obtener mejores resultados, usa el micrófono integrado de tu computadora (o uno con cable) mientras escuchas audio.',
  },
];
