// The record, library and documents sections of the page texts: both languages hold the same keys in
// the same order, templates take the same arguments and fill completely, plurals agree with counts.
import { describe, expect, it } from 'vitest';

import { dictionary as enDictionary } from './english/dictionary';
import { documents as enDocuments } from './english/documents';
import { insights as enInsights } from './english/insights';
import { mail as enMail } from './english/mail';
import { notes as enNotes } from './english/notes';
import { recordings as enRecordings } from './english/recordings';
import { reminders as enReminders } from './english/reminders';
import { snippets as enSnippets } from './english/snippets';
import { tasks as enTasks } from './english/tasks';
import { templates as enTemplates } from './english/templates';
import { dictionary as esDictionary } from './spanish/dictionary';
import { documents as esDocuments } from './spanish/documents';
import { insights as esInsights } from './spanish/insights';
import { mail as esMail } from './spanish/mail';
import { notes as esNotes } from './spanish/notes';
import { recordings as esRecordings } from './spanish/recordings';
import { reminders as esReminders } from './spanish/reminders';
import { snippets as esSnippets } from './spanish/snippets';
import { tasks as esTasks } from './spanish/tasks';
import { templates as esTemplates } from './spanish/templates';

type Section = Record<string, unknown>;

interface SectionCase {
  name: string;
  english: Section;
  spanish: Section;
  // Every key, in display order.
  keys: string;
  // Template keys with their number of arguments.
  templates: Record<string, number>;
  // List keys with their length.
  lists: Record<string, number>;
}

const SECTIONS: SectionCase[] = [
  {
    name: 'tasks',
    english: enTasks,
    spanish: esTasks,
    keys: `pageTitle pageSub voiceCommands modeVoice modeTyped voiceModeHint typedModeHint typedModeNote createATask
      trySayingNewTask tryTypingNewTask openYourTasks trySayingOpenTasks tryTypingOpenTasks viewAllCommands
      readFullDetailsPrefix today tomorrow nextWeek setAReminder changeReminder reminderLabel close clear save
      markNotDone markDone addTaskPlaceholder addTask dragToReorder edit remove emptyList emptyOpen hideCompleted
      showCompleted`,
    templates: { hideCompleted: 1, showCompleted: 1 },
    lists: {},
  },
  {
    name: 'reminders',
    english: enReminders,
    spanish: esReminders,
    keys: `pageTitle pageSub howItWorksTitle howItWorksBody createAReminder trySayingNewReminder tryTypingNewReminder
      openYourReminders trySayingOpenReminders tryTypingOpenReminders includeDateAndTime confirmDiscardNote
      remindMeToPlaceholder addReminder weekdays repeatsDaily repeatsEvery daily weekly emptyUpcoming
      recurringHeading recurringSub recurringManualNote emptyRecurring`,
    templates: { confirmDiscardNote: 2, repeatsDaily: 1, repeatsEvery: 2 },
    lists: { weekdays: 7 },
  },
  {
    name: 'dictionary',
    english: enDictionary,
    spanish: esDictionary,
    keys: `pageTitle pageSub addNewEntry exampleTitle teachPrefix teachMishear teachMiddle teachCorrect youSayExample
      koviWritesExample addAMishear trySayingDictionary editEntryTitle addEntryTitle correctSpellingLabel
      correctSpellingPlaceholder alternateSpellingsLabel alternateSpellingsPlaceholder saveChanges addEntryButton
      cancel edit autoLearned remove searchPlaceholder emptyNoWords noMatches correctSpellingHeader
      koviMayHearHeader`,
    templates: { noMatches: 1 },
    lists: {},
  },
  {
    name: 'snippets',
    english: enSnippets,
    spanish: esSnippets,
    keys: `pageTitle pageSub addSnippet exampleTitle triggerPhraseLabel exampleTrigger expansionTitle exampleExpansion
      youSayExample koviWritesExample tipTitle tipPrefix tipBoldGood tipMiddle tipBoldBad saveASnippet
      trySayingSnippet useASavedSnippet tryTypingSnippet editSnippetTitle addSnippetTitle triggerPhraseFieldLabel
      triggerPhraseHint triggerPhrasePlaceholder expansionFieldLabel expansionHint expansionPlaceholder saveHint
      saveChanges addSnippetButton cancel edit deleteIt searchPlaceholder emptyNoSnippets noMatches`,
    templates: { noMatches: 1 },
    lists: {},
  },
  {
    name: 'mail',
    english: enMail,
    spanish: esMail,
    keys: `pageTitle pageSub addContact editContactTitle addContactTitle nameLabel nameHint namePlaceholder emailLabel
      emailPlaceholder invalidEmail phoneLabel phoneHint phonePlaceholder invalidPhone saveChanges addContactButton
      cancel edit deleteIt searchPlaceholder emptyNoContacts noMatches signatureTitle signatureSub greetingLabel
      greetingPlaceholder signOffLabel signOffPlaceholder signatureLabel signatureHint signaturePlaceholder expand
      collapse youSay tryLabel moreInfo hideInfo`,
    templates: { noMatches: 1 },
    lists: {},
  },
  {
    name: 'recordings',
    english: enRecordings,
    spanish: esRecordings,
    keys: `pageTitle pageSub notTranscribedNote transcribedNote viewTranscript hideTranscript copy copied downloadNote
      downloadNoteIndefinite download deleteForGood remove deleting deletesIn keptIndefinitely recording
      notRecording stopRecording startRecording emptyRecordings startOrStopRecording trySayingRecording
      tryTypingRecording recordingConfirmNote`,
    templates: { downloadNote: 1, deletesIn: 1 },
    lists: {},
  },
  {
    name: 'insights',
    english: enInsights,
    spanish: esInsights,
    keys: `pageTitle noActivity wordsSaved dowLetters today wpmCardTitle funFact hideFunFact showFunFact wpmFoot
      funFactMultiple funFactNoMultiple timeSaved timeSavedFoot avgTimeSavedCardTitle avgTimeSavedFoot
      totalWordsDictated newsArticlesFoot totalCleanups dictationsImproved sevenDayActivity todaySuffix streak day
      days streakFoot yourKoviLibrary tasksCompletedCardTitle tasksCompletedFoot notesCreatedCardTitle
      notesCreatedFoot emailsCardTitle emailsFoot whatsappCardTitle whatsappFoot snippetsUsedCardTitle
      snippetsUsedFoot recordingsMadeCardTitle recordingsMadeFoot referenceDocsOpenedCardTitle
      referenceDocsOpenedFoot documentsGeneratedCardTitle documentsGeneratedFoot cloudActionsCardTitle
      cloudActionsFoot usageTab monthlyTab monthlyPrevMonth monthlyNextMonth`,
    templates: { wordsSaved: 2, funFactMultiple: 2, funFactNoMultiple: 1, newsArticlesFoot: 1 },
    lists: { dowLetters: 7 },
  },
  {
    name: 'notes',
    english: enNotes,
    spanish: esNotes,
    keys: `pageTitle pageSub newNote createANote trySayingNewNote tryTypingNewNote openYourNotes trySayingOpenNotes
      tryTypingOpenNotes copy copied delete emptyNote wordsCount openNoteAria addNewNoteAria backToNotes saved saving
      deleteIt startDictatingPlaceholder untitled titlePlaceholder tagPlaceholder ariaRemoveTag searchPlaceholder
      filter anyTag clearFilters noMatchesQuery noMatchesFilter`,
    templates: { wordsCount: 1, noMatchesQuery: 1 },
    lists: {},
  },
  {
    name: 'documents',
    english: enDocuments,
    spanish: esDocuments,
    keys: `pageTitle pageSub tabReference tabTemplates addDocument addDocumentNote emptyState badgePdf badgeImage
      pageCount triggerPrefix rename remove deleteForGood namePlaceholder showDocumentLabel trySayingShowDocument
      tryTypingShowDocument nameMatchNote couldNotAddDocument operationUnsupportedFileType
      operationSourceUnreadable operationStorageFull operationPermissionDenied`,
    templates: { pageCount: 1 },
    lists: {},
  },
  {
    name: 'templates',
    english: enTemplates,
    spanish: esTemplates,
    keys: `addTemplate addTemplateNote newTextTemplate textTemplateSub textPlaceholder create fieldsCount generate
      generating cancel fillOutSub fillOutSubText emptyState rename remove deleteForGood namePlaceholder
      noVariablesFound moreFields useLastValues useLastRows switchToBulk switchToSingle copy copied done
      fillOutTemplateLabel trySayingFillOutTemplate tryTypingFillOutTemplate nameMatchNote couldNotAddTemplate
      couldNotCreateTemplate couldNotGenerate operationUnsupportedFileType operationSourceUnreadable
      operationStorageFull operationPermissionDenied operationTemplateUnparseable operationStoredTemplateUnavailable
      exampleTitle inTemplateLabel exampleTemplate filledLabel exampleFilled bulkGenerate bulkTemplateLabel
      bulkStepInput bulkStepOutput bulkStepDone bulkAddRow bulkImportCsv bulkRowCapReached bulkCsvTruncated
      bulkFillDown bulkCellsEmpty bulkAllFilled bulkNext bulkBack bulkFilenamePattern bulkChooseFolder
      bulkFolderNotChosen bulkSummaryToCreate bulkGenerateAction bulkGenerating bulkSummaryDone bulkOpenFolder
      bulkReasonFillFailed bulkReasonWriteFailed bulkRemoveRow`,
    templates: {
      fieldsCount: 1,
      moreFields: 1,
      bulkTemplateLabel: 1,
      bulkRowCapReached: 1,
      bulkCsvTruncated: 1,
      bulkCellsEmpty: 1,
      bulkSummaryToCreate: 1,
      bulkSummaryDone: 2,
    },
    lists: {},
  },
];

const EXPECTED_COUNTS: Record<string, number> = {
  tasks: 36,
  reminders: 24,
  dictionary: 29,
  snippets: 36,
  mail: 38,
  recordings: 25,
  insights: 49,
  notes: 31,
  documents: 24,
  templates: 69,
};

const LANGUAGES = ['english', 'spanish'] as const;

function kindOf(value: unknown): string {
  if (typeof value === 'string') return 'text';
  if (typeof value === 'function') return 'template';
  if (Array.isArray(value) && value.every((item) => typeof item === 'string')) return 'list';
  return 'other';
}

// Calls a template with sample arguments of both accepted kinds.
function fillSamples(template: unknown): string[] {
  const fn = template as (...args: (number | string)[]) => unknown;
  const samples: (number | string)[][] = [
    [7, 12, 30],
    ['Ana', 'lunes', '3:00 pm'],
  ];
  return samples.map((args) => {
    const result = fn(...args.slice(0, fn.length));
    expect(typeof result).toBe('string');
    return result as string;
  });
}

describe.each(SECTIONS)('$name section', (section) => {
  const keys = section.keys.split(/\s+/).filter(Boolean);

  it('holds every key once, in display order, in both languages', () => {
    expect(keys).toHaveLength(EXPECTED_COUNTS[section.name]!);
    expect(new Set(keys).size).toBe(keys.length);
    expect(Object.keys(section.english)).toEqual(keys);
    expect(Object.keys(section.spanish)).toEqual(keys);
  });

  it('gives each key the same kind in both languages, with templates and lists where expected', () => {
    for (const key of keys) {
      const expected = key in section.templates ? 'template' : key in section.lists ? 'list' : 'text';
      expect([key, kindOf(section.english[key])]).toEqual([key, expected]);
      expect([key, kindOf(section.spanish[key])]).toEqual([key, expected]);
    }
  });

  it('takes the documented number of arguments in every template', () => {
    for (const [key, arity] of Object.entries(section.templates)) {
      for (const language of LANGUAGES) {
        const template = section[language][key] as (...args: unknown[]) => string;
        expect([language, key, template.length]).toEqual([language, key, arity]);
      }
    }
  });

  it('leaves no placeholder behind when a template is filled', () => {
    for (const key of Object.keys(section.templates)) {
      for (const language of LANGUAGES) {
        for (const filled of fillSamples(section[language][key])) {
          expect(filled, `${language} ${key}`).not.toMatch(/[{}]|undefined|NaN/);
          expect(filled.trim(), `${language} ${key}`).not.toBe('');
        }
      }
    }
  });

  it('holds lists of the documented length', () => {
    for (const [key, length] of Object.entries(section.lists)) {
      for (const language of LANGUAGES) {
        expect([language, key, (section[language][key] as string[]).length]).toEqual([language, key, length]);
      }
    }
  });

  it('has no empty text and no unfilled example value', () => {
    for (const language of LANGUAGES) {
      for (const key of keys) {
        const value = section[language][key];
        const texts = typeof value === 'string' ? [value] : Array.isArray(value) ? (value as string[]) : [];
        for (const text of texts) {
          expect(text.trim(), `${language} ${key}`).not.toBe('');
          // Single-brace words such as {name} are example slots; double braces are literal placeholders.
          expect(text, `${language} ${key}`).not.toMatch(/(^|[^{])\{[^{}]*\}(?!\})/);
        }
      }
    }
  });

  it('writes the typed-command key the way the Windows key-name rewrite finds it', () => {
    const typingKeys = keys.filter((key) => key.startsWith('tryTyping'));
    for (const key of typingKeys) {
      const english = section.english[key] as string;
      const spanish = section.spanish[key] as string;
      expect(english.split('Right ⌥').length - 1, key).toBeGreaterThanOrEqual(1);
      expect(spanish.split('⌥ Derecha').length - 1, key).toBeGreaterThanOrEqual(1);
      expect(spanish, key).not.toContain('Right ⌥');
    }
  });
});

describe('plurals and agreement', () => {
  it.each([
    [enNotes.wordsCount, 1, '1 word'],
    [enNotes.wordsCount, 0, '0 words'],
    [enNotes.wordsCount, 12, '12 words'],
    [esNotes.wordsCount, 1, '1 palabra'],
    [esNotes.wordsCount, 0, '0 palabras'],
    [enDocuments.pageCount, 1, '1 page'],
    [enDocuments.pageCount, 3, '3 pages'],
    [esDocuments.pageCount, 3, '3 páginas'],
    [enTemplates.fieldsCount, 9, '9 fields'],
    [esTemplates.fieldsCount, 1, '1 campo'],
    [enTemplates.bulkCellsEmpty, 1, '1 cell still empty'],
    [esTemplates.bulkCellsEmpty, 2, '2 celdas sin completar'],
    [enTemplates.bulkSummaryToCreate, 1, '1 document will be created in this folder.'],
    [enTemplates.bulkSummaryToCreate, 4, '4 documents will be created in this folder.'],
    [esTemplates.bulkSummaryToCreate, 1, 'Se creará 1 documento en esta carpeta.'],
    [esTemplates.bulkSummaryToCreate, 4, 'Se crearán 4 documentos en esta carpeta.'],
    [esTemplates.bulkSummaryToCreate, 0, 'Se crearán 0 documentos en esta carpeta.'],
  ])('%#: a count of %s reads %j', (template, count, expected) => {
    expect((template as (a: number | string) => string)(count)).toBe(expected);
  });

  it('treats a count handed over as text like the number', () => {
    expect(enNotes.wordsCount('1')).toBe('1 word');
    expect(esTemplates.bulkSummaryToCreate('1')).toBe('Se creará 1 documento en esta carpeta.');
    expect(enDocuments.pageCount('1,200')).toBe('1,200 pages');
  });

  it.each([
    [1, 1, '1 of 1 document created', '1 de 1 documento creado'],
    [2, 3, '2 of 3 documents created', '2 de 3 documentos creados'],
    // The noun follows the total, not the number that succeeded.
    [1, 3, '1 of 3 documents created', '1 de 3 documentos creados'],
    [0, 1, '0 of 1 document created', '0 de 1 documento creado'],
  ])('bulk summary %s of %s', (succeeded, total, english, spanish) => {
    expect(enTemplates.bulkSummaryDone(succeeded, total)).toBe(english);
    expect(esTemplates.bulkSummaryDone(succeeded, total)).toBe(spanish);
  });
});

describe('weekday names', () => {
  it('lists the reminder weekdays from Sunday', () => {
    expect(enReminders.weekdays).toEqual(['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday']);
    expect(esReminders.weekdays).toEqual(['domingo', 'lunes', 'martes', 'miércoles', 'jueves', 'viernes', 'sábado']);
  });

  it('lists the insights weekday letters from Sunday', () => {
    expect(enInsights.dowLetters).toEqual(['S', 'M', 'T', 'W', 'T', 'F', 'S']);
    expect(esInsights.dowLetters).toEqual(['D', 'L', 'M', 'M', 'J', 'V', 'S']);
  });

  it('fills a weekly schedule with a weekday name', () => {
    expect(enReminders.repeatsEvery(enReminders.weekdays[1]!, '3:00 pm')).toBe('Repeats every Monday at 3:00 pm');
    expect(esReminders.repeatsEvery(esReminders.weekdays[1]!, '3:00 pm')).toBe('Se repite cada lunes a las 3:00 pm');
  });
});

describe('file failure messages', () => {
  it('name no particular operating system when storage is full', () => {
    for (const section of [enDocuments, enTemplates]) {
      expect(section.operationStorageFull).toBe('Your computer is low on storage. Free up some space and try again.');
    }
    for (const section of [esDocuments, esTemplates]) {
      expect(section.operationStorageFull).toContain('Tu computadora');
    }
    for (const section of [enDocuments, enTemplates, esDocuments, esTemplates]) {
      expect(section.operationStorageFull).not.toMatch(/\bMac\b|Windows/);
    }
  });
});
