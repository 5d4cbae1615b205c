// Every text of the two stored catalogues, entry by entry: the wording users read on the Commands page
// must stay exactly as written here, in both languages, and in the same order.
import { describe, expect, it } from 'vitest';

import type { Language } from '../../texts/texts';
import { sectionColor, STORED_CATALOGUES, type CatalogueEntry, type PlatformDependent, type StoredSection } from './catalogue';

type Typed = 'also' | 'only' | 'no';
type Texts = readonly [trigger: string, purpose: string, usageNote: string | undefined];

// Section, icon, whether it also works typed ('also'), only typed ('only') or not at all ('no'), then the
// English and Spanish trigger, purpose and usage note. Texts as stored, with the Mac key names that the
// Windows preparation rewrites.
const ENTRIES: readonly (readonly [section: string, icon: string, typed: Typed, english: Texts, spanish: Texts])[] = [
  ['everyday', 'enter', 'no', ['kovi enter', 'Presses Return after your dictation.', "Say alone, or at the end of what you're dictating."], ['kovi intro', 'Presiona Intro después de tu dictado.', 'Dilo solo o al final de lo que estés dictando.']],
  ['everyday', 'undo', 'no', ['kovi undo', 'Presses Cmd + Z undoing the last change in the current app.', "Say alone, or at the end of what you're dictating."], ['kovi deshacer', 'Presiona Cmd + Z para deshacer el último cambio en la app actual.', 'Dilo solo o al final de lo que estés dictando.']],
  ['everyday', 'redo', 'no', ['kovi paste', 'Pastes your most recent dictation again at the current cursor. A good function if you missed a paste or want to multitask while dictating.', 'Say alone.'], ['kovi pega', 'Vuelve a pegar tu dictado más reciente donde esté el cursor. Es útil si el texto no se pegó o si quieres seguir haciendo otra cosa mientras dictas.', 'Dilo solo.']],
  ['everyday', 'copy', 'no', ['kovi copy', 'Copies the cleaned dictation instead of pasting it.', 'Say at the beginning or end of your dictation.'], ['kovi copia', 'Copia el dictado limpio en lugar de pegarlo.', 'Dilo al principio o al final de tu dictado.']],
  ['everyday', 'app', 'also', ['kovi open [app]', 'Opens an app by name.', 'Say alone.'], ['kovi abre [app]', 'Abre una app por su nombre.', 'Dilo solo.']],
  ['everyday', 'search', 'also', ['kovi search drive', "Opens Google Drive's own search in your browser with your dictation as the query.", 'Say first, then dictate what to search for — or say it alone to just open Drive with no query.'], ['kovi busca archivo', 'Abre la búsqueda de Google Drive en tu navegador con tu dictado como consulta.', 'Dilo primero y luego dicta lo que quieres buscar, o dilo solo para abrir Drive sin buscar nada.']],
  ['everyday', 'search', 'also', ['kovi search google', 'Opens a Google search in your browser with your dictation as the query.', 'Say first, then dictate what to search for.'], ['kovi busca en internet', 'Abre una búsqueda de Google en tu navegador con tu dictado como consulta.', 'Dilo primero y luego dicta lo que quieres buscar.']],
  ['everyday', 'transforms', 'also', ['kovi summary', 'Condenses a highlighted selection into a few short sentences.', 'Say alone, with text highlighted.'], ['kovi resumen', 'Resume el texto resaltado en unas pocas frases.', 'Dilo solo, con texto resaltado.']],
  ['everyday', 'transforms', 'also', ['kovi translate', 'Translates a highlighted selection (or your dictation) from English to Spanish.', 'Say alone, with text highlighted. Or say first, then dictate your content.'], ['kovi traduce', 'Traduce al inglés el texto resaltado o lo que dictes.', 'Dilo solo con texto resaltado, o dilo primero y luego dicta el contenido.']],
  ['history-tags', 'mic', 'also', ['kovi open history', 'Shows your dictation history in Kovi.', 'Say alone.'], ['kovi abre historial', 'Muestra tu historial de dictado en Kovi.', 'Dilo solo.']],
  ['history-tags', 'mic', 'also', ['kovi open history [word]', 'Finds dictations containing the search word.', 'Say alone.'], ['kovi abre historial [palabra]', 'Busca dictados que contengan la palabra de búsqueda.', 'Dilo solo.']],
  ['history-tags', 'mic', 'also', ['kovi open tag [word]', 'Shows dictations with a specific tag.', 'Say alone.'], ['kovi abre etiqueta [palabra]', 'Muestra los dictados que tengan una etiqueta específica.', 'Dilo solo.']],
  ['history-tags', 'tag', 'no', ['kovi tag [word]', 'Adds a tag to the current dictation.', 'Say at the end of what you just dictated.'], ['kovi etiqueta [palabra]', 'Añade una etiqueta al dictado actual.', 'Dilo al final de lo que acabas de dictar.']],
  ['history-tags', 'clip', 'also', ['kovi clip [word]', "Saves whatever's highlighted to History, optionally with a tag.", 'Say alone, with the text you want saved highlighted. Drop the word (just “Kovi, clip”) to save it untagged.'], ['kovi recorte [palabra]', 'Guarda en el Historial el texto que tengas resaltado, opcionalmente con una etiqueta.', 'Dilo solo, con el texto que quieras guardar resaltado. Omite la palabra y di solo “Kovi, recorte” para guardarlo sin etiqueta.']],
  ['tasks-reminders', 'tasks', 'also', ['kovi new task', 'Creates a new task.', 'Say first, then dictate the task.'], ['kovi nueva tarea', 'Crea una tarea nueva.', 'Dilo primero y luego dicta la tarea.']],
  ['tasks-reminders', 'tasks', 'also', ['kovi open tasks', 'Shows your open tasks in Kovi.', 'Say alone.'], ['kovi abre tareas', 'Muestra tus tareas pendientes en Kovi.', 'Dilo solo.']],
  ['tasks-reminders', 'bell', 'also', ['kovi new reminder', 'Creates a reminder with a date and complete time.', 'Say first, then dictate the date, time (including AM/PM), and reminder.'], ['kovi nuevo recordatorio', 'Crea un recordatorio con fecha y hora.', 'Dilo primero y luego dicta el recordatorio, incluyendo la fecha y la hora con AM o PM.']],
  ['tasks-reminders', 'bell', 'also', ['kovi open reminders', 'Shows your upcoming reminders in Kovi.', 'Say alone.'], ['kovi abre recordatorios', 'Muestra tus próximos recordatorios en Kovi.', 'Dilo solo.']],
  ['notes', 'notes', 'also', ['kovi new note', "Creates a blank note and shows it in Kovi's own editable card — no selection needed.", 'Say alone.'], ['kovi nueva nota', 'Crea una nota en blanco y la muestra en una tarjeta editable de Kovi. No necesita texto seleccionado.', 'Dilo solo.']],
  ['notes', 'notes', 'also', ['kovi open notes', 'Shows a list of your notes in Kovi, most recently edited first.', 'Say alone.'], ['kovi abre notas', 'Muestra en Kovi una lista de tus notas, empezando por la más reciente.', 'Dilo solo.']],
  ['documents', 'file', 'also', ['kovi show my [document]', "Opens a saved Reference Document's preview right in the card, by name — no switching apps.", 'Say alone.'], ['kovi muéstrame mi [documento]', 'Abre la vista previa de un Documento de referencia directamente en la tarjeta — sin cambiar de app.', 'Dilo solo.']],
  ['documents', 'file', 'also', ['kovi fill out my [template]', "Jumps to a saved Template's fill-out form on the Documents page, by name.", 'Say alone.'], ['kovi rellena mi [plantilla]', 'Abre el formulario para completar una Plantilla guardada en la página de Documentos.', 'Dilo solo.']],
  ['recordings', 'record', 'also', ['kovi start recording', 'Shows a card in Kovi with the option to actually start a long-form recording.', 'Say alone.'], ['kovi graba', 'Muestra una tarjeta en Kovi con la opción de iniciar una grabación larga.', 'Dilo solo.']],
  ['dictionary-snippets', 'dictionary', 'no', ['kovi dictionary', 'Stages a highlighted mishearing as a new Dictionary entry, ready to correct.', 'Say alone.'], ['kovi diccionario', 'Prepara una palabra mal escuchada como una nueva entrada del Diccionario, lista para corregir.', 'Dilo solo.']],
  ['dictionary-snippets', 'snippets', 'no', ['kovi snippet', "Stages a highlighted block of text as a new Snippet's expansion, ready for a trigger phrase.", 'Say alone.'], ['kovi fragmento', 'Prepara el texto resaltado como la expansión de un nuevo Fragmento para que puedas asignarle una frase disparadora.', 'Dilo solo.']],
  ['dictionary-snippets', 'snippets', 'only', ['[trigger]', 'Pastes the expansion for any of your Snippets triggers.', 'No wake word needed. Press Right Option, type the trigger itself, then press Right Option again to run it.'], ['[disparador]', 'Inserta la expansión asociada a una de tus frases disparadoras guardadas.', 'No necesitas decir “Kovi”. Presiona Opción derecha, escribe la frase disparadora y vuelve a presionar Opción derecha para ejecutarla.']],
  ['mail', 'mail', 'also', ['kovi email', 'Stages an empty draft or a draft with your dictation used exactly as said.', "Say alone, then type the email's body. Or say first, then dictate the email's body."], ['kovi correo', 'Prepara un borrador vacío o uno con tu dictado exactamente como lo dijiste.', 'Dilo solo y luego escribe el cuerpo del correo, o dilo primero y luego dicta el cuerpo.']],
  ['mail', 'mail', 'also', ['kovi email to [contact]', 'Stages an empty draft or a draft with your dictation used exactly as said, to a saved contact.', "Say alone, then type the email's body. Or say first, then dictate the email's body."], ['kovi correo a [contacto]', 'Prepara un borrador vacío o uno con tu dictado exactamente como lo dijiste, dirigido a un contacto guardado.', 'Dilo solo y luego escribe el cuerpo del correo, o dilo primero y luego dicta el cuerpo.']],
  ['mail', 'mail', 'also', ['kovi reply', 'Drafts a reply to a highlighted email.', "Say alone, with the email you're replying to already highlighted."], ['kovi responde', 'Redacta una respuesta a un correo que hayas resaltado.', 'Dilo solo, con el correo al que estás respondiendo ya resaltado.']],
  ['whatsapp', 'whatsapp', 'also', ['kovi whatsapp', 'Stages an empty WhatsApp message or one with your dictation used exactly as said.', 'Say alone, then type the message. Or say first, then dictate the message.'], ['kovi whatsapp', 'Prepara un mensaje de WhatsApp vacío o uno con tu dictado exactamente como lo dijiste.', 'Dilo solo y luego escribe el mensaje, o dilo primero y luego dicta el mensaje.']],
  ['whatsapp', 'whatsapp', 'also', ['kovi whatsapp to [contact]', "Stages an empty WhatsApp message or one with your dictation used exactly as said, addressed to a saved contact's WhatsApp number.", 'Say alone, then type the message. Or say first, then dictate the message.'], ['kovi whatsapp a [contacto]', 'Prepara un mensaje de WhatsApp vacío o uno con tu dictado exactamente como lo dijiste, dirigido al número de WhatsApp de un contacto guardado.', 'Dilo solo y luego escribe el mensaje, o dilo primero y luego dicta el mensaje.']],
  ['models', 'settings', 'no', ['kovi transcription [tier]', 'Switches the transcription setting to your selected tier.', 'Say alone.'], ['kovi transcripción [nivel]', 'Cambia la transcripción al nivel que elijas.', 'Dilo solo.']],
  ['models', 'settings', 'no', ['kovi cleanup [tier]', 'Switches the cleanup setting to your selected tier.', 'Say alone.'], ['kovi limpieza [nivel]', 'Cambia la limpieza al nivel que elijas.', 'Dilo solo.']],
  ['spoken-formatting', 'enter', 'no', ['kovi new line', 'Adds a line break.', undefined], ['kovi nueva línea', 'Añade un salto de línea.', undefined]],
  ['spoken-formatting', 'enter', 'no', ['kovi new paragraph', 'Starts a new paragraph.', undefined], ['kovi nuevo párrafo', 'Empieza un párrafo nuevo.', undefined]],
];

const SECTIONS = [
  ['everyday', '#4C8DF5', 'Everyday', 'Cotidianos'],
  ['history-tags', '#4FAF6D', 'History & Tags', 'Historial y etiquetas'],
  ['tasks-reminders', '#D98A2B', 'Tasks & Reminders', 'Tareas y recordatorios'],
  ['notes', '#D65D8A', 'Notes', 'Notas'],
  ['documents', '#A9784E', 'Documents', 'Documentos'],
  ['recordings', '#C24B4B', 'Recordings', 'Grabaciones'],
  ['dictionary-snippets', '#3FAE8F', 'Dictionary & Snippets', 'Diccionario y fragmentos'],
  ['mail', '#8B7EF0', 'Mail', 'Correo'],
  ['whatsapp', '#2FBF71', 'WhatsApp', 'WhatsApp'],
  ['models', '#8A8F98', 'Models', 'Modelos'],
  ['spoken-formatting', '#5AA6C7', 'Spoken formatting', 'Formato hablado'],
] as const;

// The Windows wording of the section descriptions; sections not listed have none.
const DESCRIPTIONS: Record<Language, Record<string, string>> = {
  english: {
    'history-tags': 'Your dictation history lives on the Home page. Tags and search words must be a single word — no phrases.',
    documents:
      "Opens documents or fills out templates saved on Nuvra's Documents page (not your computer's files), matched by the name you gave them there — not the original file name.",
    mail: [
      "Sends only to contacts saved on Nuvra's Mail & WhatsApp page (not your Contacts), and always as a prefilled draft in your default mail app — Kovi never sends it for you.",
      "Every draft opens in a Confirm/Discard card first; if one doesn't appear, nothing was drafted. Confirming hands it straight to your mail app already filled in — you still have to press Send yourself there.",
      "A very long email is copied to your clipboard instead of going into the draft. If you'd rather skip your mail app entirely, you can copy the email instead and paste it wherever you'd like.",
    ].join('\n\n'),
    whatsapp: [
      "Sends only to contacts saved on Nuvra's Mail & WhatsApp page (not your Contacts), and always opens WhatsApp with the message already filled in — Kovi never sends it for you.",
      "Every message opens in a Confirm/Discard card first; if one doesn't appear, nothing was drafted. Confirming hands it straight to WhatsApp already filled in — press Enter yourself there to actually send it.",
      "If WhatsApp isn't installed, you'll be directed to a browser instead. You can also copy the message instead and paste it wherever you'd like.",
    ].join('\n\n'),
    'spoken-formatting': 'Say these mid-dictation for a real break instead of the literal words.',
  },
  spanish: {
    'history-tags':
      'Tu historial de dictado está en la página de Inicio. Las etiquetas y los términos de búsqueda deben ser de una sola palabra.',
    documents:
      'Abre documentos de referencia o rellena plantillas guardados en la página de Documentos de Nuvra, no los archivos de tu computadora. Usa el nombre que les diste en Nuvra, no el nombre original del archivo.',
    mail: [
      'Solo envía a contactos guardados en la página de Correo y WhatsApp de Nuvra (no tus Contactos), y siempre como un borrador ya redactado en tu app de correo predeterminada — Kovi nunca lo envía por ti.',
      'Cada borrador se abre primero en una tarjeta de Confirmar/Descartar; si no aparece una tarjeta, no se redactó nada. Al confirmar, se entrega directo a tu app de correo ya completado — ahí tendrás que pulsar Enviar tú mismo.',
      'Un correo muy largo se copia a tu portapapeles en lugar de ir al borrador. Si prefieres evitar por completo tu app de correo, puedes copiar el correo en su lugar y pegarlo donde quieras.',
    ].join('\n\n'),
    whatsapp: [
      'Solo envía a contactos guardados en la página de Correo y WhatsApp de Nuvra (no a tus Contactos), y siempre abre WhatsApp con el mensaje ya escrito — Kovi nunca lo envía por ti.',
      'Cada mensaje se abre primero en una tarjeta de Confirmar/Descartar; si no aparece una tarjeta, no se redactó nada. Al confirmar, se entrega directo a WhatsApp ya completado — ahí tendrás que pulsar Intro tú mismo para enviarlo.',
      'Si WhatsApp no está instalado, se te dirigirá a un navegador. También puedes copiar el mensaje en su lugar y pegarlo donde quieras.',
    ].join('\n\n'),
    'spoken-formatting': 'Dilo durante el dictado para insertar el formato en lugar de escribir las palabras literalmente.',
  },
};

const VERBATIM = ['Verbatim — no model, no rewriting', 'Literal — sin modelo ni reescritura'] as const;
// Trigger (English) to its group label in English and Spanish; the other entries have none.
const GROUP_LABELS: Record<string, readonly [string, string]> = {
  '[trigger]': ['Use a saved snippet', 'Usar un fragmento guardado'],
  'kovi email': VERBATIM,
  'kovi email to [contact]': VERBATIM,
  'kovi reply': ['Composed by a model', 'Redactado por un modelo'],
  'kovi whatsapp': VERBATIM,
  'kovi whatsapp to [contact]': VERBATIM,
};

const OPTIONS: Record<string, readonly [readonly string[], readonly string[]]> = {
  'kovi transcription [tier]': [['Fast', 'Optimal'], ['Rápida', 'Óptima']],
  'kovi cleanup [tier]': [['Fast', 'Optimal'], ['Rápida', 'Óptima']],
};

const DRAFT_CURSOR = 'Your cursor will land ready to type. You can also keep dictating into it across multiple turns.';
const SPANISH_DRAFT_CURSOR = 'Tu cursor quedará listo para escribir. También puedes seguir dictando en varios turnos.';

// The notes and typed notes (Windows wording): a whole text, or the pieces a text holds in this order
// where the rest of its wording is free. An entry or field not listed has none.
type NoteRow = readonly [language: Language, trigger: string, field: 'note' | 'typedNote', text: string | readonly string[]];
const NOTES: readonly NoteRow[] = [
  ['english', 'kovi undo', 'note', 'If said at the end of a dictation instead of alone, cancels the dictation instead — nothing pastes and nothing gets undone.'],
  ['english', 'kovi paste', 'note', "Uses your last dictation to Kovi, not your computer's clipboard."],
  [
    'english',
    'kovi search drive',
    'note',
    "Opens Google Drive specifically, not a local search of your computer. Just a hand-off to Drive's own search page — Nuvra doesn't read your Drive or show results itself. You'll need to be signed in to Google Drive in your browser already.",
  ],
  ['english', 'kovi search google', 'note', "Just a hand-off to Google's search page — Nuvra doesn't read the results itself."],
  ['english', 'kovi translate', 'typedNote', ['Typed only recognizes the command,', '"Kovi translate"', 'operating on a highlighted read-only selection.']],
  ['english', 'kovi open history', 'note', ['Also works as just', '"kovi history"']],
  ['english', 'kovi clip [word]', 'note', "Doesn't count toward your stats in Insights — nothing was actually spoken."],
  [
    'english',
    'kovi clip [word]',
    'typedNote',
    "Typing the command is a real keystroke. This text command is safest with text you're only reading (a webpage, PDF, chat reply). In an editable field, it replaces the highlighted text before the command finishes.",
  ],
  ['english', 'kovi open tasks', 'note', ['Also works as just', '"kovi tasks"']],
  [
    'english',
    'kovi new reminder',
    'note',
    'You must include a date and time (including AM/PM). Kovi will ask you to Confirm or Discard before saving reminders. If the card does not appear, the reminder was not created.',
  ],
  ['english', 'kovi open reminders', 'note', ['Also works as just', '"kovi reminders"']],
  [
    'english',
    'kovi new note',
    'note',
    'Discard deletes the note it just created, instead of leaving a blank one in Notes. The card stays open through a dictation, so you can keep talking into it across multiple turns.',
  ],
  ['english', 'kovi open notes', 'note', ['Also works as just', '"kovi notes"']],
  [
    'english',
    'kovi show my [document]',
    'note',
    'Matches the short name you gave the document in Nuvra, not its original file name. Supports PDF and image files (PNG, JPG, HEIC).',
  ],
  [
    'english',
    'kovi fill out my [template]',
    'note',
    "Matches the short name you gave the template in Nuvra, not its original file name. Supports .docx and .txt files, or templates created directly in Nuvra.\n\nOpens the form for you to fill out — it doesn't collect field values by voice.",
  ],
  [
    'english',
    'kovi start recording',
    'note',
    [
      "Saying the command alone never starts a recording by itself — the card asks for confirmation, same as every other Kovi confirm card. Closing the card doesn't stop a recording that's already running.",
      '"Kovi, stop recording"',
      '\n\nNote: Windows shows a blue microphone icon in the taskbar when anything is being recorded.',
    ],
  ],
  [
    'english',
    'kovi dictionary',
    'note',
    'Both fields start filled with the highlighted text — usually the correct-spelling field just needs a couple of letters fixed.',
  ],
  ['english', '[trigger]', 'note', "Works for any trigger you've saved in Snippets — manage them from the Snippets page."],
  ['english', 'kovi email', 'note', `${DRAFT_CURSOR}\nYou will have to type in the recipient, subject, and name in the greeting.`],
  [
    'english',
    'kovi email',
    'typedNote',
    ['Typed only recognizes the command,', '"Kovi email"', '— nothing before or after. Type the body into the draft card itself, not into this command.'],
  ],
  ['english', 'kovi email to [contact]', 'note', `${DRAFT_CURSOR}\nYou will have to type in the subject.`],
  [
    'english',
    'kovi email to [contact]',
    'typedNote',
    [
      'Typed only recognizes the command,',
      '"Kovi email"',
      'plus the contact name — nothing more. Type the body into the draft card itself, not into this command.',
    ],
  ],
  ['english', 'kovi reply', 'note', 'Stages into a Confirm/Discard card — review it before confirming.'],
  [
    'english',
    'kovi reply',
    'typedNote',
    'Typing the command is a real keystroke — safest when the email is in a read-only view. In an editable field, it replaces the highlighted text before the command finishes.',
  ],
  ['english', 'kovi whatsapp', 'note', `${DRAFT_CURSOR}\nYou will have to fill in the recipient.`],
  [
    'english',
    'kovi whatsapp',
    'typedNote',
    ['Typed only recognizes the command,', '— nothing before or after. Type the message into the card itself, not into this command.'],
  ],
  ['english', 'kovi whatsapp to [contact]', 'note', `${DRAFT_CURSOR}\nThe recipient's number is already filled in for you.`],
  [
    'english',
    'kovi whatsapp to [contact]',
    'typedNote',
    ['Typed only recognizes the command,', 'plus the contact name — nothing more. Type the message into the card itself, not into this command.'],
  ],
  ['spanish', 'kovi deshacer', 'note', 'Si lo dices al final de un dictado, cancela ese dictado en lugar de deshacer el último cambio. No se pega ni se deshace nada.'],
  ['spanish', 'kovi pega', 'note', 'Usa tu último dictado a Kovi, no el portapapeles de tu computadora.'],
  ['spanish', 'kovi busca archivo', 'note', 'Este comando abre Google Drive, no la búsqueda de archivos de tu computadora. Nuvra solo abre la página de búsqueda de Drive: no lee tu Drive. Debes tener una sesión iniciada en Google Drive en tu navegador.'],
  ['spanish', 'kovi busca en internet', 'note', 'Nuvra solo abre la página de resultados de Google; no lee los resultados.'],
  ['spanish', 'kovi traduce', 'typedNote', 'Por escrito, solo se reconoce el comando “Kovi traduce” y debe usarse con texto resaltado en una vista de solo lectura.'],
  ['spanish', 'kovi abre historial', 'note', 'También puedes decir simplemente “Kovi, historial.”'],
  ['spanish', 'kovi recorte [palabra]', 'note', 'No cuenta para tus estadísticas porque no se dictó nada en voz alta.'],
  ['spanish', 'kovi recorte [palabra]', 'typedNote', 'El comando escrito usa una pulsación de tecla real, por lo que funciona mejor con texto que solo estás leyendo, como una página web, un PDF o una respuesta de chat. En un campo editable, la pulsación reemplaza primero el texto resaltado y el comando no llega a ejecutarse.'],
  ['spanish', 'kovi abre tareas', 'note', 'También puedes decir simplemente “Kovi, tareas.”'],
  ['spanish', 'kovi nuevo recordatorio', 'note', 'Debes incluir una fecha y una hora, indicando AM o PM. Kovi siempre te pide Confirmar o Descartar antes de guardar un recordatorio. Si la tarjeta no aparece, el recordatorio no se creó.'],
  ['spanish', 'kovi abre recordatorios', 'note', 'También puedes decir simplemente “Kovi, recordatorios.”'],
  ['spanish', 'kovi nueva nota', 'note', 'Si eliges Descartar, la nota que acabas de crear se elimina en lugar de quedar vacía en Notas. La tarjeta se mantiene abierta durante el dictado, así que puedes seguir hablando en varios turnos.'],
  ['spanish', 'kovi abre notas', 'note', 'También puedes decir simplemente “Kovi, notas.”'],
  ['spanish', 'kovi muéstrame mi [documento]', 'note', 'Usa el nombre corto que le diste al documento en Nuvra, no el nombre original del archivo. Acepta archivos PDF e imágenes (PNG, JPG, HEIC). También puedes decir “enséñame” en vez de “muéstrame”.'],
  ['spanish', 'kovi rellena mi [plantilla]', 'note', ['Usa el nombre corto que le diste a la plantilla en Nuvra, no el nombre original del archivo. Acepta archivos .docx y .txt, además de plantillas creadas directamente en Nuvra. También puedes decir “completa” en vez de “rellena”.', 'Abre el formulario para que tú lo completes — no recoge los valores de los campos por voz.']],
  ['spanish', 'kovi graba', 'note', ['Decir el comando solo nunca inicia una grabación automáticamente. La tarjeta siempre te pide confirmación, como cualquier otra tarjeta de confirmación de Kovi. Cerrar la tarjeta no detiene una grabación que ya esté en curso. Di “Kovi, detén grabación” y confirma para detenerla.', 'Nota: Windows muestra un ícono de micrófono azul en la barra de tareas mientras se esté grabando algo.']],
  ['spanish', 'kovi diccionario', 'note', 'Ambos campos empiezan con el texto resaltado. Normalmente, solo tendrás que corregir unas letras en el campo de ortografía correcta.'],
  ['spanish', '[disparador]', 'note', ['Funciona con cualquier frase disparadora que hayas guardado.']],
  ['spanish', 'kovi correo', 'note', [SPANISH_DRAFT_CURSOR, 'Tendrás que completar el destinatario, el asunto y el nombre en el saludo.']],
  ['spanish', 'kovi correo', 'typedNote', 'Por escrito, solo se reconoce el comando “Kovi correo”, sin nada antes ni después. El cuerpo se escribe directamente en la tarjeta del borrador.'],
  ['spanish', 'kovi correo a [contacto]', 'note', [SPANISH_DRAFT_CURSOR, 'Solo tendrás que completar el asunto.']],
  ['spanish', 'kovi correo a [contacto]', 'typedNote', 'Por escrito, solo se reconoce el comando “Kovi correo” seguido del nombre del contacto, sin nada más. El cuerpo se escribe directamente en la tarjeta del borrador.'],
  ['spanish', 'kovi responde', 'note', 'La respuesta aparece en una tarjeta para Confirmar o Descartar. Revísala antes de confirmar.'],
  ['spanish', 'kovi responde', 'typedNote', 'El comando escrito usa una pulsación de tecla real, por lo que es más seguro cuando el correo está en una vista de solo lectura. En un campo editable, la pulsación reemplaza primero el texto resaltado y el comando no llega a ejecutarse.'],
  ['spanish', 'kovi whatsapp', 'note', [SPANISH_DRAFT_CURSOR, 'Tendrás que llenar el destinatario.']],
  ['spanish', 'kovi whatsapp', 'typedNote', 'Por escrito, solo se reconoce el comando “Kovi WhatsApp”, sin nada antes ni después. El mensaje se escribe directamente en la tarjeta.'],
  ['spanish', 'kovi whatsapp a [contacto]', 'note', [SPANISH_DRAFT_CURSOR, 'El número del destinatario ya está puesto.']],
  ['spanish', 'kovi whatsapp a [contacto]', 'typedNote', 'Por escrito, solo se reconoce el comando “Kovi WhatsApp” seguido del nombre del contacto, sin nada más. El mensaje se escribe directamente en la tarjeta.'],
];

// Examples whose wording is fixed; the others only have to exist on the same entries in both languages.
const EXAMPLES: readonly (readonly [english: string, englishExample: string | undefined, spanishExample: string])[] = [
  ['kovi enter', '“What is the capital of Ecuador? Kovi, enter.”', '“¿Cuál es la capital de Ecuador? Kovi, intro.”'],
  ['kovi search drive', '“Kovi, search drive, rental contract.”', '“Kovi, busca archivo, contrato de arriendo.”'],
  ['kovi search google', undefined, '“Kovi, busca en internet, mejor pizza en Ecuador.”'],
  ['kovi open history [word]', '“Kovi, open history algebra.”', '“Kovi, abre historial álgebra.”'],
  ['kovi open tag [word]', '“Kovi, open tag algebra.”', '“Kovi, abre etiqueta álgebra.”'],
  ['kovi tag [word]', '“The quadratic formula. Kovi, tag algebra.”', '“La fórmula cuadrática. Kovi, etiqueta álgebra.”'],
  ['kovi clip [word]', '“Kovi, clip algebra.”', '“Kovi, recorte álgebra.”'],
  ['kovi new task', '“Kovi, new task. Help getting pizza.”', '“Kovi, nueva tarea. Ayudar a conseguir pizza.”'],
  ['kovi new note', 'Say “Kovi, new note.” → type or dictate into the card → Confirm.', 'Di “Kovi, nueva nota.” → escribe o dicta en la tarjeta → Confirmar.'],
  ['kovi show my [document]', '“Kovi, show my résumé.”', '“Kovi, muéstrame mi CV.”'],
  ['kovi fill out my [template]', '“Kovi, fill out my invoice.”', '“Kovi, rellena mi factura.”'],
  [
    'kovi start recording',
    'Say “Kovi, start recording.” → Start Recording in the card → say “Kovi, stop recording.” → Stop Recording when done.',
    'Di “Kovi, graba.” → Iniciar grabación en la tarjeta → di “Kovi, detén grabación.” → Detener grabación cuando termines.',
  ],
  ['kovi whatsapp', '“Kovi, whatsapp: running five minutes late.”', '“Kovi, whatsapp: voy cinco minutos tarde.”'],
];
// Every entry that carries an example, the ones above and those worded freely.
const WITH_EXAMPLE = [
  'kovi enter', 'kovi undo', 'kovi open [app]', 'kovi search drive', 'kovi search google', 'kovi summary', 'kovi translate',
  'kovi open history [word]', 'kovi open tag [word]', 'kovi tag [word]', 'kovi clip [word]', 'kovi new task', 'kovi new reminder',
  'kovi new note', 'kovi show my [document]', 'kovi fill out my [template]', 'kovi start recording', 'kovi dictionary', 'kovi snippet',
  'kovi email', 'kovi email to [contact]', 'kovi reply', 'kovi whatsapp', 'kovi whatsapp to [contact]',
];

// The How It Works steps as stored: icon, then title, detail (or the pieces it holds in order) and note
// in English and in Spanish.
type StepTexts = readonly [title: string, detail: string | readonly string[], note: string | undefined];
const STEPS: readonly (readonly [icon: string, english: StepTexts, spanish: StepTexts])[] = [
  [
    'mic',
    ['Dictate', 'Hold your push-to-talk key (Fn by default — change it in Settings) and speak. Release to clean up and paste.', undefined],
    ['Dicta', 'Mantén presionada tu tecla de dictado (Fn por defecto — cámbiala en Configuración) y habla. Suéltala para limpiar y pegar el texto.', undefined],
  ],
  [
    'mic',
    ['Go hands-free', 'Tap your push-to-talk key twice, quickly, to start dictating without holding it down. Tap it twice again to stop.', undefined],
    [
      'Modo manos libres',
      'Presiona tu tecla de dictado dos veces, rápido, para empezar a dictar sin mantenerla presionada. Vuelve a presionarla dos veces para detenerte.',
      undefined,
    ],
  ],
  [
    'commands',
    [
      'Type a command',
      [
        'Press Right Option, type a command, then press Right Option again to run it.',
        '"Also typed"',
        'Typed commands',
        'Works anywhere on your computer, even outside a text field. Kovi automatically deletes what you typed once the command runs.',
      ],
      "Kovi changes color while a typed command is armed — that's the only time Kovi's reading your keystrokes.",
    ],
    [
      'Escribe un comando',
      'Presiona Opción derecha, escribe un comando y vuelve a presionar Opción derecha para ejecutarlo. Busca la etiqueta “También escrito” más abajo o usa el filtro Comandos escritos para ver todos los que funcionan así. Funciona en cualquier lugar de tu computadora, incluso fuera de un campo de texto. Kovi borra automáticamente lo que escribiste en cuanto se ejecuta el comando.',
      'Kovi cambia de color mientras el modo de comando escrito está activo. Ese es el único momento en que Kovi lee lo que escribes.',
    ],
  ],
  [
    'bluetooth',
    [
      'Using Bluetooth or wireless audio?',
      "We understand music can be an integral part of your workflow! But Bluetooth and wireless headset mics drastically reduce dictation accuracy. For best results, switch to your computer's built-in mic (or a wired mic) while you listen to audio.",
      undefined,
    ],
    [
      '¿Usas Bluetooth o audio inalámbrico?',
      'Entendemos que la música puede ser parte esencial de tu forma de trabajar. Sin embargo, los micrófonos Bluetooth y otros micrófonos inalámbricos pueden reducir considerablemente la precisión del dictado. Para obtener mejores resultados, usa el micrófono integrado de tu computadora (o uno con cable) mientras escuchas audio.',
      undefined,
    ],
  ],
];

const LANGUAGES: readonly Language[] = ['english', 'spanish'];

const windowsText = (text: PlatformDependent | undefined) => (text === undefined || typeof text === 'string' ? text : text.windows);

// The stored entries of a language in order, each with its section id.
function entriesOf(language: Language): { section: string; entry: CatalogueEntry<PlatformDependent> }[] {
  return STORED_CATALOGUES[language].sections.flatMap((section: StoredSection) =>
    section.commands.map((entry) => ({ section: section.id, entry })),
  );
}

// Text holds the pieces in this order.
function expectPieces(text: string | undefined, pieces: readonly string[], where: string) {
  expect(text, where).toBeDefined();
  let from = 0;
  for (const piece of pieces) {
    const at = text!.indexOf(piece, from);
    expect(at, `${where}: ${JSON.stringify(piece)} in ${JSON.stringify(text)}`).toBeGreaterThanOrEqual(0);
    from = at + piece.length;
  }
}

function expectText(text: string | undefined, expected: string | readonly string[] | undefined, where: string) {
  if (typeof expected === 'string' || expected === undefined) expect(text, where).toBe(expected);
  else expectPieces(text, expected, where);
}

describe('catalogue wording', () => {
  it.each(LANGUAGES)('%s: sections in order with their titles, colours, sizes and descriptions', (language) => {
    const sections = STORED_CATALOGUES[language].sections;
    expect(sections.map((section) => section.id)).toEqual(SECTIONS.map(([id]) => id));
    sections.forEach((section, index) => {
      const [id, colour, english, spanish] = SECTIONS[index]!;
      expect(section.title, id).toBe(language === 'english' ? english : spanish);
      expect(sectionColor(id), id).toBe(colour);
      expect(section.commands.length, id).toBe(ENTRIES.filter(([entrySection]) => entrySection === id).length);
      expect(windowsText(section.description), id).toBe(DESCRIPTIONS[language][id]);
    });
  });

  it.each(ENTRIES.map((row, index) => [index + 1, row[3][0], row] as const))('entry %i (%s): trigger, icon, flags, purpose and usage note', (index, _trigger, row) => {
    const [section, icon, typed, english, spanish] = row;
    for (const [language, [trigger, purpose, usageNote]] of [['english', english], ['spanish', spanish]] as const) {
      const stored = entriesOf(language)[index - 1]!;
      const where = `${language} ${trigger}`;
      expect(stored.section, where).toBe(section);
      expect(stored.entry.trigger, where).toBe(trigger);
      expect(stored.entry.icon, where).toBe(icon);
      expect(stored.entry.purpose, where).toBe(purpose);
      expect(stored.entry.usageNote, where).toBe(usageNote);
      expect(
        { alsoTyped: stored.entry.alsoTyped ?? false, typed: stored.entry.typed ?? false, typedOnly: stored.entry.typedOnly ?? false },
        where,
      ).toEqual({ alsoTyped: typed === 'also', typed: typed === 'only', typedOnly: typed === 'only' });
      const englishTrigger = english[0];
      const labels = GROUP_LABELS[englishTrigger];
      expect(stored.entry.groupLabel, where).toBe(labels?.[language === 'english' ? 0 : 1]);
      const options = OPTIONS[englishTrigger];
      expect(stored.entry.options, where).toEqual(options?.[language === 'english' ? 0 : 1]);
    }
  });

  it.each(LANGUAGES)('%s: every entry has exactly its notes and typed notes', (language) => {
    for (const { entry } of entriesOf(language)) {
      for (const field of ['note', 'typedNote'] as const) {
        const rows = NOTES.filter(([rowLanguage, trigger, rowField]) => rowLanguage === language && trigger === entry.trigger && rowField === field);
        expect(rows.length, `${entry.trigger} ${field}`).toBeLessThanOrEqual(1);
        const text = field === 'note' ? windowsText(entry.note) : entry.typedNote;
        if (rows.length === 0) expect(text, `${entry.trigger} ${field}`).toBeUndefined();
        else expectText(text, rows[0]![3], `${language} ${entry.trigger} ${field}`);
      }
    }
    // No row names an entry that does not exist.
    const triggers = entriesOf(language).map(({ entry }) => entry.trigger);
    for (const [rowLanguage, trigger] of NOTES) if (rowLanguage === language) expect(triggers).toContain(trigger);
  });

  it('breaks every note into the same lines in both languages', () => {
    const spanish = entriesOf('spanish');
    entriesOf('english').forEach(({ entry }, index) => {
      const other = spanish[index]!.entry;
      const breaks = (text: string | undefined) => text?.match(/\n+/g) ?? [];
      expect(breaks(windowsText(other.note)), entry.trigger).toEqual(breaks(windowsText(entry.note)));
      expect(breaks(other.typedNote), entry.trigger).toEqual(breaks(entry.typedNote));
    });
  });

  it('gives an example to the same entries in both languages, fixed where its wording is', () => {
    const spanish = entriesOf('spanish');
    entriesOf('english').forEach(({ entry }, index) => {
      const other = spanish[index]!.entry;
      const hasExample = WITH_EXAMPLE.includes(entry.trigger);
      expect(entry.example !== undefined, entry.trigger).toBe(hasExample);
      expect(other.example !== undefined, other.trigger).toBe(hasExample);
      const fixed = EXAMPLES.find(([trigger]) => trigger === entry.trigger);
      if (fixed === undefined) return;
      if (fixed[1] !== undefined) expect(entry.example, entry.trigger).toBe(fixed[1]);
      expect(other.example, other.trigger).toBe(fixed[2]);
    });
    expect(entriesOf('english').find(({ entry }) => entry.trigger === 'kovi search google')?.entry.example).toContain('search google,');
  });

  it.each(LANGUAGES)('%s: the How It Works steps', (language) => {
    const steps = STORED_CATALOGUES[language].steps;
    expect(steps).toHaveLength(STEPS.length);
    STEPS.forEach(([icon, english, spanish], index) => {
      const [title, detail, note] = language === 'english' ? english : spanish;
      const step = steps[index]!;
      expect(step.icon, title).toBe(icon);
      expect(step.title).toBe(title);
      expectText(step.detail, detail, title);
      expect(step.note, title).toBe(note);
    });
  });
});
