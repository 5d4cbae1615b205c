// The English command catalogue, as stored: Mac key names, rewritten for Windows when prepared.
// Keep it in step with the Spanish one: same sections, entries, icons, flags and groups, same order.
import type { HowItWorksStep, StoredSection } from './catalogue_types';

const SAY_ALONE = 'Say alone.';
const SAY_ALONE_OR_AT_END = "Say alone, or at the end of what you're dictating.";
const VERBATIM = 'Verbatim — no model, no rewriting';
const DRAFT_CURSOR = 'Your cursor will land ready to type. You can also keep dictating into it across multiple turns.';
const EMAIL_BODY_USAGE = "Say alone, then type the email's body. Or say first, then dictate the email's body.";
const MESSAGE_USAGE = 'Say alone, then type the message. Or say first, then dictate the message.';
const TIERS = ['Fast', 'Optimal'] as const;

export const ENGLISH_CATALOGUE: readonly StoredSection[] = [
  {
    id: 'everyday',
    title: 'Everyday',
    commands: [
      {
        icon: 'enter',
        trigger: 'kovi enter',
        purpose: 'Presses Return after your dictation.',
        usageNote: SAY_ALONE_OR_AT_END,
        example: '“What is the capital of Ecuador? Kovi, enter.”',
      },
      {
        icon: 'undo',
        trigger: 'kovi undo',
        purpose: 'Presses Cmd + Z undoing the last change in the current app.',
        usageNote: SAY_ALONE_OR_AT_END,
        example: '“Send the report by Friday. Actually, no, that’s wrong. Kovi, undo.”',
        note: 'If said at the end of a dictation instead of alone, cancels the dictation instead — nothing pastes and nothing gets undone.',
      },
      {
        icon: 'redo',
        trigger: 'kovi paste',
        purpose:
          'Pastes your most recent dictation again at the current cursor. A good function if you missed a paste or want to multitask while dictating.',
        usageNote: SAY_ALONE,
        note: "Uses your last dictation to Kovi, not your computer's clipboard.",
      },
      {
        icon: 'copy',
        trigger: 'kovi copy',
        purpose: 'Copies the cleaned dictation instead of pasting it.',
        usageNote: 'Say at the beginning or end of your dictation.',
      },
      {
        icon: 'app',
        trigger: 'kovi open [app]',
        purpose: 'Opens an app by name.',
        usageNote: SAY_ALONE,
        example: '“Kovi, open Spotify.”',
        alsoTyped: true,
      },
      {
        icon: 'search',
        trigger: 'kovi search drive',
        purpose: "Opens Google Drive's own search in your browser with your dictation as the query.",
        usageNote: 'Say first, then dictate what to search for — or say it alone to just open Drive with no query.',
        example: '“Kovi, search drive, rental contract.”',
        note: "Opens Google Drive specifically, not a local search of your computer. Just a hand-off to Drive's own search page — Nuvra doesn't read your Drive or show results itself. You'll need to be signed in to Google Drive in your browser already.",
        alsoTyped: true,
      },
      {
        icon: 'search',
        trigger: 'kovi search google',
        purpose: 'Opens a Google search in your browser with your dictation as the query.',
        usageNote: 'Say first, then dictate what to search for.',
        example: '“Kovi, search google, best pizza in Ecuador.”',
        note: "Just a hand-off to Google's search page — Nuvra doesn't read the results itself.",
        alsoTyped: true,
      },
      {
        icon: 'transforms',
        trigger: 'kovi summary',
        purpose: 'Condenses a highlighted selection into a few short sentences.',
        usageNote: 'Say alone, with text highlighted.',
        example: 'Highlight a passage → say "Kovi, summary" → the summary shows in the card.',
        alsoTyped: true,
      },
      {
        icon: 'transforms',
        trigger: 'kovi translate',
        purpose: 'Translates a highlighted selection (or your dictation) from English to Spanish.',
        usageNote: 'Say alone, with text highlighted. Or say first, then dictate your content.',
        example: 'Highlight a passage → say "Kovi, translate" → the translation shows in the card.',
        alsoTyped: true,
        typedNote: 'Typed only recognizes the command, "Kovi translate" operating on a highlighted read-only selection.',
      },
    ],
  },
  {
    id: 'history-tags',
    title: 'History & Tags',
    description: 'Your dictation history lives on the Home page. Tags and search words must be a single word — no phrases.',
    commands: [
      {
        icon: 'mic',
        trigger: 'kovi open history',
        purpose: 'Shows your dictation history in Kovi.',
        usageNote: SAY_ALONE,
        note: 'Also works as just "kovi history".',
        alsoTyped: true,
      },
      {
        icon: 'mic',
        trigger: 'kovi open history [word]',
        purpose: 'Finds dictations containing the search word.',
        usageNote: SAY_ALONE,
        example: '“Kovi, open history algebra.”',
        alsoTyped: true,
      },
      {
        icon: 'mic',
        trigger: 'kovi open tag [word]',
        purpose: 'Shows dictations with a specific tag.',
        usageNote: SAY_ALONE,
        example: '“Kovi, open tag algebra.”',
        alsoTyped: true,
      },
      {
        icon: 'tag',
        trigger: 'kovi tag [word]',
        purpose: 'Adds a tag to the current dictation.',
        usageNote: 'Say at the end of what you just dictated.',
        example: '“The quadratic formula. Kovi, tag algebra.”',
      },
      {
        icon: 'clip',
        trigger: 'kovi clip [word]',
        purpose: "Saves whatever's highlighted to History, optionally with a tag.",
        usageNote: 'Say alone, with the text you want saved highlighted. Drop the word (just “Kovi, clip”) to save it untagged.',
        example: '“Kovi, clip algebra.”',
        note: "Doesn't count toward your stats in Insights — nothing was actually spoken.",
        alsoTyped: true,
        typedNote:
          "Typing the command is a real keystroke. This text command is safest with text you're only reading (a webpage, PDF, chat reply). In an editable field, it replaces the highlighted text before the command finishes.",
      },
    ],
  },
  {
    id: 'tasks-reminders',
    title: 'Tasks & Reminders',
    commands: [
      {
        icon: 'tasks',
        trigger: 'kovi new task',
        purpose: 'Creates a new task.',
        usageNote: 'Say first, then dictate the task.',
        example: '“Kovi, new task. Help getting pizza.”',
        alsoTyped: true,
      },
      {
        icon: 'tasks',
        trigger: 'kovi open tasks',
        purpose: 'Shows your open tasks in Kovi.',
        usageNote: SAY_ALONE,
        note: 'Also works as just "kovi tasks".',
        alsoTyped: true,
      },
      {
        icon: 'bell',
        trigger: 'kovi new reminder',
        purpose: 'Creates a reminder with a date and complete time.',
        usageNote: 'Say first, then dictate the date, time (including AM/PM), and reminder.',
        example: '“Kovi, new reminder, Friday at 12 PM, send Laura the budget.”',
        note: 'You must include a date and time (including AM/PM). Kovi will ask you to Confirm or Discard before saving reminders. If the card does not appear, the reminder was not created.',
        alsoTyped: true,
      },
      {
        icon: 'bell',
        trigger: 'kovi open reminders',
        purpose: 'Shows your upcoming reminders in Kovi.',
        usageNote: SAY_ALONE,
        note: 'Also works as just "kovi reminders".',
        alsoTyped: true,
      },
    ],
  },
  {
    id: 'notes',
    title: 'Notes',
    commands: [
      {
        icon: 'notes',
        trigger: 'kovi new note',
        purpose: "Creates a blank note and shows it in Kovi's own editable card — no selection needed.",
        usageNote: SAY_ALONE,
        example: 'Say “Kovi, new note.” → type or dictate into the card → Confirm.',
        note: 'Discard deletes the note it just created, instead of leaving a blank one in Notes. The card stays open through a dictation, so you can keep talking into it across multiple turns.',
        alsoTyped: true,
      },
      {
        icon: 'notes',
        trigger: 'kovi open notes',
        purpose: 'Shows a list of your notes in Kovi, most recently edited first.',
        usageNote: SAY_ALONE,
        note: 'Also works as just "kovi notes".',
        alsoTyped: true,
      },
    ],
  },
  {
    id: 'documents',
    title: 'Documents',
    description: {
      windows:
        "Opens documents or fills out templates saved on Nuvra's Documents page (not your computer's files), matched by the name you gave them there — not the original file name.",
      mac: "Opens documents or fills out templates saved on Nuvra's Documents page (not the files in Finder), matched by the name you gave them there — not the original file name.",
    },
    commands: [
      {
        icon: 'file',
        trigger: 'kovi show my [document]',
        purpose: "Opens a saved Reference Document's preview right in the card, by name — no switching apps.",
        usageNote: SAY_ALONE,
        example: '“Kovi, show my résumé.”',
        note: 'Matches the short name you gave the document in Nuvra, not its original file name. Supports PDF and image files (PNG, JPG, HEIC).',
        alsoTyped: true,
      },
      {
        icon: 'file',
        trigger: 'kovi fill out my [template]',
        purpose: "Jumps to a saved Template's fill-out form on the Documents page, by name.",
        usageNote: SAY_ALONE,
        example: '“Kovi, fill out my invoice.”',
        note: "Matches the short name you gave the template in Nuvra, not its original file name. Supports .docx and .txt files, or templates created directly in Nuvra.\n\nOpens the form for you to fill out — it doesn't collect field values by voice.",
        alsoTyped: true,
      },
    ],
  },
  {
    id: 'recordings',
    title: 'Recordings',
    commands: [
      {
        icon: 'record',
        trigger: 'kovi start recording',
        purpose: 'Shows a card in Kovi with the option to actually start a long-form recording.',
        usageNote: SAY_ALONE,
        example: 'Say “Kovi, start recording.” → Start Recording in the card → say “Kovi, stop recording.” → Stop Recording when done.',
        note: {
          windows:
            'Saying the command alone never starts a recording by itself — the card asks for confirmation, same as every other Kovi confirm card. Closing the card doesn\'t stop a recording that\'s already running. Say "Kovi, stop recording" and confirm to end it.\n\nNote: desktops such as GNOME and KDE Plasma show a microphone icon in the top bar or the system tray while anything is being recorded.',
          mac: 'Saying the command alone never starts a recording by itself — the card asks for confirmation, same as every other Kovi confirm card. Closing the card doesn\'t stop a recording that\'s already running. Say "Kovi, stop recording" and confirm to end it.\n\nNote: macOS shows an orange microphone dot in the menu bar when anything is being recorded.',
        },
        alsoTyped: true,
      },
    ],
  },
  {
    id: 'dictionary-snippets',
    title: 'Dictionary & Snippets',
    commands: [
      {
        icon: 'dictionary',
        trigger: 'kovi dictionary',
        purpose: 'Stages a highlighted mishearing as a new Dictionary entry, ready to correct.',
        usageNote: SAY_ALONE,
        example: 'Highlight “Shivon” → say “Kovi, dictionary.” → fix the spelling to “Siobhan” in the card → Confirm.',
        note: 'Both fields start filled with the highlighted text — usually the correct-spelling field just needs a couple of letters fixed.',
      },
      {
        icon: 'snippets',
        trigger: 'kovi snippet',
        purpose: "Stages a highlighted block of text as a new Snippet's expansion, ready for a trigger phrase.",
        usageNote: SAY_ALONE,
        example: 'Highlight laura.mendez@example.com → say “Kovi, snippet.” → type “my work email” in the card → Confirm.',
      },
      {
        icon: 'snippets',
        trigger: '[trigger]',
        purpose: 'Pastes the expansion for any of your Snippets triggers.',
        usageNote: 'No wake word needed. Press Right Option, type the trigger itself, then press Right Option again to run it.',
        note: "Works for any trigger you've saved in Snippets — manage them from the Snippets page.",
        typed: true,
        typedOnly: true,
        groupLabel: 'Use a saved snippet',
      },
    ],
  },
  {
    id: 'mail',
    title: 'Mail',
    description: {
      windows:
        "Sends only to contacts saved on Nuvra's Mail & WhatsApp page (not your Contacts), and always as a prefilled draft in your default mail app — Kovi never sends it for you.\n\nEvery draft opens in a Confirm/Discard card first; if one doesn't appear, nothing was drafted. Confirming hands it straight to your mail app already filled in — you still have to press Send yourself there.\n\nA very long email is copied to your clipboard instead of going into the draft. If you'd rather skip your mail app entirely, you can copy the email instead and paste it wherever you'd like.",
      mac: "Sends only to contacts saved on Nuvra's Mail & WhatsApp page (not the Contacts app on your Mac), and always as a prefilled draft in your default mail app — Kovi never sends it for you.\n\nEvery draft opens in a Confirm/Discard card first; if one doesn't appear, nothing was drafted. Confirming hands it straight to your mail app already filled in — you still have to press Send yourself there.\n\nA very long email is copied to your clipboard instead of going into the draft. If you'd rather skip your mail app entirely, you can copy the email instead and paste it wherever you'd like.",
    },
    commands: [
      {
        icon: 'mail',
        trigger: 'kovi email',
        purpose: 'Stages an empty draft or a draft with your dictation used exactly as said.',
        usageNote: EMAIL_BODY_USAGE,
        example: '“Kovi, email: I’ll send the signed contract tomorrow morning.”',
        note: `${DRAFT_CURSOR}\nYou will have to type in the recipient, subject, and name in the greeting.`,
        alsoTyped: true,
        typedNote:
          'Typed only recognizes the command, "Kovi email" — nothing before or after. Type the body into the draft card itself, not into this command.',
        groupLabel: VERBATIM,
      },
      {
        icon: 'mail',
        trigger: 'kovi email to [contact]',
        purpose: 'Stages an empty draft or a draft with your dictation used exactly as said, to a saved contact.',
        usageNote: EMAIL_BODY_USAGE,
        example: '“Kovi, email to Laura: the meeting moved to 3 PM on Thursday.”',
        note: `${DRAFT_CURSOR}\nYou will have to type in the subject.`,
        alsoTyped: true,
        typedNote:
          'Typed only recognizes the command, "Kovi email" plus the contact name — nothing more. Type the body into the draft card itself, not into this command.',
        groupLabel: VERBATIM,
      },
      {
        icon: 'mail',
        trigger: 'kovi reply',
        purpose: 'Drafts a reply to a highlighted email.',
        usageNote: "Say alone, with the email you're replying to already highlighted.",
        example: 'Highlight an email from Daniel → say “Kovi, reply.” → a reply is drafted in the Mail card.',
        note: 'Stages into a Confirm/Discard card — review it before confirming.',
        alsoTyped: true,
        typedNote:
          'Typing the command is a real keystroke — safest when the email is in a read-only view. In an editable field, it replaces the highlighted text before the command finishes.',
        groupLabel: 'Composed by a model',
      },
    ],
  },
  {
    id: 'whatsapp',
    title: 'WhatsApp',
    description: {
      windows:
        "Sends only to contacts saved on Nuvra's Mail & WhatsApp page (not your Contacts), and always opens WhatsApp with the message already filled in — Kovi never sends it for you.\n\nEvery message opens in a Confirm/Discard card first; if one doesn't appear, nothing was drafted. Confirming hands it straight to WhatsApp already filled in — press Enter yourself there to actually send it.\n\nIf WhatsApp isn't installed, you'll be directed to a browser instead. You can also copy the message instead and paste it wherever you'd like.",
      mac: "Sends only to contacts saved on Nuvra's Mail & WhatsApp page (not the Contacts app on your Mac), and always opens WhatsApp with the message already filled in — Kovi never sends it for you.\n\nEvery message opens in a Confirm/Discard card first; if one doesn't appear, nothing was drafted. Confirming hands it straight to WhatsApp already filled in — press Return yourself there to actually send it.\n\nIf WhatsApp isn't installed, you'll be directed to a browser instead. You can also copy the message instead and paste it wherever you'd like.",
    },
    commands: [
      {
        icon: 'whatsapp',
        trigger: 'kovi whatsapp',
        purpose: 'Stages an empty WhatsApp message or one with your dictation used exactly as said.',
        usageNote: MESSAGE_USAGE,
        example: '“Kovi, whatsapp: running five minutes late.”',
        note: `${DRAFT_CURSOR}\nYou will have to fill in the recipient.`,
        alsoTyped: true,
        typedNote:
          'Typed only recognizes the command, "Kovi whatsapp" — nothing before or after. Type the message into the card itself, not into this command.',
        groupLabel: VERBATIM,
      },
      {
        icon: 'whatsapp',
        trigger: 'kovi whatsapp to [contact]',
        purpose:
          "Stages an empty WhatsApp message or one with your dictation used exactly as said, addressed to a saved contact's WhatsApp number.",
        usageNote: MESSAGE_USAGE,
        example: '“Kovi, whatsapp to Laura: running five minutes late.”',
        note: `${DRAFT_CURSOR}\nThe recipient's number is already filled in for you.`,
        alsoTyped: true,
        typedNote:
          'Typed only recognizes the command, "Kovi whatsapp" plus the contact name — nothing more. Type the message into the card itself, not into this command.',
        groupLabel: VERBATIM,
      },
    ],
  },
  {
    id: 'models',
    title: 'Models',
    commands: [
      {
        icon: 'settings',
        trigger: 'kovi transcription [tier]',
        purpose: 'Switches the transcription setting to your selected tier.',
        usageNote: SAY_ALONE,
        options: TIERS,
      },
      {
        icon: 'settings',
        trigger: 'kovi cleanup [tier]',
        purpose: 'Switches the cleanup setting to your selected tier.',
        usageNote: SAY_ALONE,
        options: TIERS,
      },
    ],
  },
  {
    id: 'spoken-formatting',
    title: 'Spoken formatting',
    description: 'Say these mid-dictation for a real break instead of the literal words.',
    commands: [
      { icon: 'enter', trigger: 'kovi new line', purpose: 'Adds a line break.' },
      { icon: 'enter', trigger: 'kovi new paragraph', purpose: 'Starts a new paragraph.' },
    ],
  },
];

export const ENGLISH_STEPS: readonly HowItWorksStep[] = [
  {
    icon: 'mic',
    title: 'Dictate',
    detail: 'Hold your push-to-talk key (Fn by default — change it in Settings) and speak. Release to clean up and paste.',
  },
  {
    icon: 'mic',
    title: 'Go hands-free',
    detail: 'Tap your push-to-talk key twice, quickly, to start dictating without holding it down. Tap it twice again to stop.',
  },
  {
    icon: 'commands',
    title: 'Type a command',
    detail:
      'Press Right Option, type a command, then press Right Option again to run it. Look for the "Also typed" badge below, or use the Typed commands filter to see every command that works this way. Works anywhere on your computer, even outside a text field. Kovi automatically deletes what you typed once the command runs.',
    note: "Kovi changes color while a typed command is armed — that's the only time Kovi's reading your keystrokes.",
  },
  {
    icon: 'bluetooth',
    title: 'Using Bluetooth or wireless audio?',
    detail:
      "We understand music can be an integral part of your workflow! But Bluetooth and wireless headset mics drastically reduce dictation accuracy. For best results, switch to your computer's built-in mic (or a wired mic) while you listen to audio.",
  },
];
