// The five mail and WhatsApp commands as the page's command tip explains them, one set per language.
// The page owns these texts; they pass through the platform's key-name rewrite before they are shown.
import type { Language } from '../../texts/texts';

export interface MailCommandCard {
  command: string;
  groupLabel: string;
  purpose: string;
  typedPurpose?: string;
  youSay: string;
  resultNote: string;
  typedTry?: string;
  typedNote?: string;
  channel?: 'whatsapp';
}

const ENGLISH_VERBATIM = 'Verbatim — no model, no rewriting';
const ENGLISH_COMPOSED = 'Composed by a model';
const SPANISH_VERBATIM = 'Literal — sin modelo ni reescritura';
const SPANISH_COMPOSED = 'Redactado por un modelo';

const ENGLISH_CARDS: readonly MailCommandCard[] = [
  {
    command: 'kovi email',
    groupLabel: ENGLISH_VERBATIM,
    purpose: 'Stages an empty draft, or a draft with your dictation used exactly as said.',
    typedPurpose: 'Stages an empty draft.',
    youSay:
      '“Kovi, email: Hi team, the quarterly report is ready. I’ve put it in the shared folder. Let me know if anything is missing.”',
    resultNote: "Your cursor lands ready to type. You'll fill in the recipient, subject, and name in the greeting.",
    typedTry: 'Right ⌥ → “Kovi email” → Right ⌥',
    typedNote: 'Only the command is typed — type the body into the draft card itself.',
  },
  {
    command: 'kovi email to [contact]',
    groupLabel: ENGLISH_VERBATIM,
    purpose: 'Same as above, addressed to a saved contact.',
    typedPurpose: 'Stages an empty draft, addressed to a saved contact.',
    youSay: '“Kovi, email to Carmen: the meeting moved to Thursday at ten.”',
    resultNote: "Cursor lands ready to type. You'll fill in just the subject.",
    typedTry: 'Right ⌥ → “Kovi email to Carmen” → Right ⌥',
    typedNote: 'Only the command and contact name are typed — type the body into the draft card itself.',
  },
  {
    command: 'kovi reply',
    groupLabel: ENGLISH_COMPOSED,
    purpose: 'Drafts a reply to a highlighted email.',
    youSay: 'Highlight an email → “Kovi, reply.”',
    resultNote: 'Drafts into a Confirm/Discard card.',
    typedTry: 'Highlight an email → Right ⌥ → “Kovi reply” → Right ⌥',
    typedNote:
      'A real keystroke — safest in a read-only view. In an editable field, it replaces the highlighted text first.',
  },
  {
    command: 'kovi whatsapp',
    groupLabel: ENGLISH_VERBATIM,
    purpose: 'Stages an empty WhatsApp message, or one with your dictation used exactly as said.',
    typedPurpose: 'Stages an empty WhatsApp message.',
    youSay: '“Kovi, whatsapp: running five minutes late.”',
    resultNote: 'Fill in your contact, then send.',
    typedTry: 'Right ⌥ → “Kovi whatsapp” → Right ⌥',
    typedNote: 'Only the command is typed — type the message into the card itself.',
    channel: 'whatsapp',
  },
  {
    command: 'kovi whatsapp to [contact]',
    groupLabel: ENGLISH_VERBATIM,
    purpose: "Same as above, addressed to a saved contact's WhatsApp number.",
    typedPurpose: "Stages an empty WhatsApp message, addressed to a saved contact's WhatsApp number.",
    youSay: '“Kovi, whatsapp to Carmen: running five minutes late.”',
    resultNote: "Review the card and send — Carmen's number is already filled in.",
    typedTry: 'Right ⌥ → “Kovi whatsapp to Carmen” → Right ⌥',
    typedNote: 'Only the command and contact name are typed — type the message into the card.',
    channel: 'whatsapp',
  },
];

const SPANISH_CARDS: readonly MailCommandCard[] = [
  {
    command: 'kovi correo',
    groupLabel: SPANISH_VERBATIM,
    purpose: 'Prepara un borrador vacío o uno con tu dictado exactamente como lo dijiste.',
    typedPurpose: 'Prepara un borrador vacío.',
    youSay:
      '“Kovi, correo: Hola equipo, el informe trimestral ya está listo. Lo dejé en la carpeta compartida. Avísenme si falta algo.”',
    resultNote:
      'El cursor queda listo para escribir. Tendrás que llenar el destinatario, el asunto y el nombre en el saludo.',
    typedTry: '⌥ Derecha → “Kovi correo” → ⌥ Derecha',
    typedNote: 'Solo se escribe el comando. Escribe el cuerpo directamente en la tarjeta del borrador.',
  },
  {
    command: 'kovi correo a [contacto]',
    groupLabel: SPANISH_VERBATIM,
    purpose: 'Igual que arriba, dirigido a un contacto guardado.',
    typedPurpose: 'Prepara un borrador vacío dirigido a un contacto guardado.',
    youSay: '“Kovi, correo a Carmen: la reunión pasó al jueves a las diez.”',
    resultNote: 'El cursor queda listo para escribir. Solo tendrás que llenar el asunto.',
    typedTry: '⌥ Derecha → “Kovi correo a Carmen” → ⌥ Derecha',
    typedNote:
      'Solo se escriben el comando y el nombre del contacto. Escribe el cuerpo directamente en la tarjeta del borrador.',
  },
  {
    command: 'kovi responde',
    groupLabel: SPANISH_COMPOSED,
    purpose: 'Redacta una respuesta a un correo que hayas resaltado.',
    youSay: 'Resalta un correo → “Kovi, responde.”',
    resultNote: 'La respuesta aparece en una tarjeta para Confirmar o Descartar.',
    typedTry: 'Resalta un correo → ⌥ Derecha → “Kovi responde” → ⌥ Derecha',
    typedNote:
      'Usa una pulsación de tecla real, por lo que es más seguro en una vista de solo lectura. En un campo editable, primero reemplaza el texto resaltado.',
  },
  {
    command: 'kovi whatsapp',
    groupLabel: SPANISH_VERBATIM,
    purpose: 'Prepara un mensaje de WhatsApp vacío o uno con tu dictado exactamente como lo dijiste.',
    typedPurpose: 'Prepara un mensaje de WhatsApp vacío.',
    youSay: '“Kovi, whatsapp: voy cinco minutos tarde.”',
    resultNote: 'Completa el contacto y envía.',
    typedTry: '⌥ Derecha → “Kovi whatsapp” → ⌥ Derecha',
    typedNote: 'Solo se escribe el comando. Escribe el mensaje directamente en la tarjeta.',
    channel: 'whatsapp',
  },
  {
    command: 'kovi whatsapp a [contacto]',
    groupLabel: SPANISH_VERBATIM,
    purpose: 'Igual que arriba, dirigido al número de WhatsApp de un contacto guardado.',
    typedPurpose: 'Prepara un mensaje de WhatsApp vacío dirigido al número de WhatsApp de un contacto guardado.',
    youSay: '“Kovi, whatsapp a Carmen: voy cinco minutos tarde.”',
    resultNote: 'Revisa la tarjeta y envíala: el número de Carmen ya está incluido.',
    typedTry: '⌥ Derecha → “Kovi whatsapp a Carmen” → ⌥ Derecha',
    typedNote: 'Solo se escriben el comando y el nombre del contacto. Escribe el mensaje directamente en la tarjeta.',
    channel: 'whatsapp',
  },
];

export const MAIL_COMMAND_CARDS: Record<Language, readonly MailCommandCard[]> = {
  english: ENGLISH_CARDS,
  spanish: SPANISH_CARDS,
};

// The collapse memory key of a card; the Spanish cards have keys of their own.
export function mailCardStorageKey(card: MailCommandCard): string {
  return 'mail-card-' + card.command;
}
