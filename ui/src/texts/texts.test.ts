import { describe, expect, it } from 'vitest';

import type { CloudErrorCode } from '../bridge/types';
import { BAR_TEXTS } from './bar_texts';
import { english } from './english';
import { HUB_TEXTS } from './hub_texts';
import { localizeForPlatform } from './key_names';
import { spanish } from './spanish';
import type { Language, Texts } from './texts';

const TEXTS: Record<Language, Texts> = { english, spanish };

// Every section with its keys as the pages use them: a plain name is a text, "/fN" a template of N
// arguments, "/lN" a list of N texts.
const EXPECTED: Record<string, string> = {
  sidebar: 'home tasks reminders notes recordings insights dictionary snippets mail documents cloud settings commands',
  home: 'tagline dictatedToday/f1 savedToday/f1 holdFnAndSpeak welcomeBack/f1 welcomeBackPlain tasksHeading viewAll/f1 dictationHistory searchHistory filter today thisWeek thisMonth anyApp anyLength anyTag clearFilters emptyHistory noMatchesQuery/f1 noMatchesFilters loading loadMore tagPlaceholder editTag editTextHint addTag clippedHint cloudResultHint/f1 showLess showMore copied copy remove',
  overlay: 'openNuvra ariaTasksList ariaRemindersList ariaConfirmReminder/f1 ariaConfirmEmail/f1 ariaConfirmWhatsapp/f1 ariaConfirmDictionary/f1 ariaConfirmSnippet/f1 ariaConfirmNote ariaConfirmRecording ariaReminder/f1 listening locked idleLabel pullUpReminders pullUpNotes pullUpSearch/f1 pullUpHistoryTag/f1 pullUpHistory pullUpTasks ariaNotesList nothingHereRightNow copy copied markDone loadMore/f1 moreCount/f1 close openHub confirmReminderHeading edit reminderDueLabel discard confirm confirmEmailHeading to/f1 toEmailPlaceholder emailSendFailed emailOpenFailed send openInMailApp confirmWhatsappHeading toPhonePlaceholder resolvedContact/f2 confirmDictionaryHeading mishearLabel correctSpellingLabel correctSpellingPlaceholder confirmSnippetHeading triggerLabel triggerPlaceholder expansionLabel confirmNoteHeading notePlaceholder editNoteHeading cancelEdit recordingCardHeading documentPreviewLoading documentPage/f2 documentFindPlaceholder documentFindCount/f2 documentFindNoResults documentFindExtracting reminderHeading dismiss done cleaningUp somethingsOff discarded ariaSummary cloudFailureHeading ariaCloudFailure/f1 cloudAskHeading cloudAskSelection cloudAskScreenshot cloudAskPdf cloudAskJustAnswer ariaCloudAsk/f1 cloudQuickEntryPlaceholder ariaCloudQuickEntryClose ariaCloudQuickEntryAttach cloudQuickEntryTakeScreenshot cloudQuickEntryAttachFile cloudQuickEntryScreenshotLabel ariaCloudQuickEntryRemoveAttachment',
  settings: 'pageTitle profileTitle profileSub namePlaceholder appearanceTitle appearanceSub accentColor theme dark light positionTitle positionSub bottomRight topRight languageTitle languageSub languageEnglish languageSpanish languageBilingualNote languageRestartNote hotkeyTitle hotkeySub hotkeyFn hotkeyLeftShift hotkeyRightShift hotkeyLeftControl hotkeyRestartNote hotkeyStickyKeysHintWindows restartNuvra restarting restartBlockedBySettingsSave transcriptionTitle transcriptionSub cleanupTitle cleanupSub tierFast tierFastAsrHint tierFastCleanupHint tierOptimal tierOptimalAsrHint tierOptimalCleanupHint openAtLoginTitle openAtLoginSub on off permissionsTitle permissionsSub permissionsSubWindows accessibility accessibilityDesc microphone microphoneDesc granted grant dataTitle historyTitle historyDesc clearIt clearHistory clearedCheck historyRetentionTitle historyRetentionSub cloudHistoryTitle cloudHistoryDesc clearCloudHistory cloudHistoryRetentionTitle cloudHistoryRetentionSub recordingRetentionTitle recordingRetentionSub recordingTranscriptionTitle recordingTranscriptionSub retentionThirtyDays retentionThreeMonths retentionOneYear retentionThreeHours retentionOneDay retentionOneWeek retentionIndefinite bluetoothMicBannerTitle bluetoothMicBannerText bluetoothMicBannerButton permissionBannerTitle permissionBannerMicText permissionBannerAccessibilityText permissionBannerBothText storageIssueBannerTitle storageIssueBannerText/f1 storageIssueBannerPerFileHint storageIssueBannerKeychainTitle storageIssueBannerKeychainText storageIssueBannerKeychainMissingText storageIssueBannerKeychainMalformedText storageIssueBannerLocalDataFallback storageIssueBannerResetLabel storageIssueBannerResettingLabel storageIssueBannerResetConfirmLabel storageIssueBannerResetFailed storageIssueBannerSettingsResetCaveat storageIssueBannerSettingsResetRestartNote storageIssueBannerResetAllLink storageIssueBannerResetAllModalTitle storageIssueBannerResetAllModalBody storageIssueBannerResetAllModalConfirm storageIssueBannerResetAllModalCancel storageIssueBannerWriteFailedStorageFull storageIssueBannerWriteFailedPermission storageIssueBannerWriteFailedReadOnly storageIssueBannerTryAgainLabel storageIssueBannerRetryingLabel storageIssueBannerRetryFailed modelMissingTitleAsr modelMissingTitleCleanup modelMissingTitleBoth modelMissingTextAsr modelMissingTextCleanup modelMissingTextBoth modelMissingButton modelCorruptedTitleAsr modelCorruptedTitleCleanup modelCorruptedTitleBoth modelCorruptedTextAsr modelCorruptedTextCleanup modelCorruptedTextBoth modelCorruptedButton crashReportingTitle crashReportingSub usageInsightsTitle usageInsightsSub',
  cloud: 'pageTitle heroTag heroTitleLead heroTitleAccent heroSub useHeading useHeadingIntro useExample1 useExample2 useExample3 useExample4 useAnywhereHeading useAnywhereBodyMac useAnywhereBodyWindows useAnywhereNote noteLabel optionalEyebrow optionalBody privacyEyebrow privacyIntro privacyKeyHandling privacyGeminiHeading privacyGeminiBody privacyGeminiCaveat privacyPaidHeading privacyPaidBody privacyPaidCost privacyPaidEstimate setupHeading setupStepGeminiSignInTitle setupStepGeminiSignInSub setupStepGeminiKeyTitle setupStepGeminiKeySub setupStepOpenAiAccountTitle setupStepOpenAiAccountSub setupStepOpenAiBillingTitle setupStepOpenAiBillingSub/l3 setupStepOpenAiKeyTitle setupStepOpenAiKeySub setupStepAnthropicAccountTitle setupStepAnthropicAccountSub setupStepAnthropicBillingTitle setupStepAnthropicBillingSub/l3 setupStepAnthropicKeyTitle setupStepAnthropicKeySub setupStep2Title setupStep2Sub setupStep3Title setupStep3Sub setupOpenProviderLink/f1 setupDocsLink cloudProviderAnthropic cloudProviderOpenAi cloudProviderGemini cloudProviderAnthropicOpenTarget cloudProviderOpenAiOpenTarget cloudProviderGeminiOpenTarget cloudProviderAnthropicNote cloudProviderOpenAiNote cloudProviderGeminiNote cloudKeyPlaceholder cloudKeySave cloudKeyRemove cloudKeyStored/f1 cloudKeyMissing cloudModelTitle cloudModelSubAnthropic cloudModelSubOpenAi cloudModelSubGemini cloudModelPlaceholder/f1 cloudModelCustomLabel cloudModelCustomDesc cloudModelPerDollar/f1 cloudModelFree cloudModelBackToList cloudModelRecommended geminiRateLimitsTitle geminiRateLimitsStat/f3 geminiRateLimitsCaveat geminiRateLimitsLink openAiTokenValueTitle openAiTokenValueTokens/f2 openAiTokenValueTasks/f2 openAiTokenValueCaveat openAiTokenValueLink anthropicTokenValueTitle anthropicTokenValueTokens/f2 anthropicTokenValueTasks/f2 anthropicTokenValueCaveat anthropicTokenValueLink cloudTestTitle cloudTestSub cloudTestSubGemini cloudTestSend cloudTestSending cloudTestUsage/f2 historyHeading historyEmpty historyRemove historyFilterAll historyNoMatchesQuery/f1 historyNoMatchesFilter',
  cloudErrors: 'no_api_key auth_failed quota_exhausted rate_limited timeout network model_unavailable too_large content_rejected unsupported_attachment provider_error key_store_unavailable malformed retry openSettings dismiss truncated',
  tasks: 'pageTitle pageSub voiceCommands modeVoice modeTyped voiceModeHint typedModeHint typedModeNote createATask trySayingNewTask tryTypingNewTask openYourTasks trySayingOpenTasks tryTypingOpenTasks viewAllCommands readFullDetailsPrefix today tomorrow nextWeek setAReminder changeReminder reminderLabel close clear save markNotDone markDone addTaskPlaceholder addTask dragToReorder edit remove emptyList emptyOpen hideCompleted/f1 showCompleted/f1',
  reminders: 'pageTitle pageSub howItWorksTitle howItWorksBody createAReminder trySayingNewReminder tryTypingNewReminder openYourReminders trySayingOpenReminders tryTypingOpenReminders includeDateAndTime confirmDiscardNote/f2 remindMeToPlaceholder addReminder weekdays/l7 repeatsDaily/f1 repeatsEvery/f2 daily weekly emptyUpcoming recurringHeading recurringSub recurringManualNote emptyRecurring',
  dictionary: 'pageTitle pageSub addNewEntry exampleTitle teachPrefix teachMishear teachMiddle teachCorrect youSayExample koviWritesExample addAMishear trySayingDictionary editEntryTitle addEntryTitle correctSpellingLabel correctSpellingPlaceholder alternateSpellingsLabel alternateSpellingsPlaceholder saveChanges addEntryButton cancel edit autoLearned remove searchPlaceholder emptyNoWords noMatches/f1 correctSpellingHeader koviMayHearHeader',
  snippets: 'pageTitle pageSub addSnippet exampleTitle triggerPhraseLabel exampleTrigger expansionTitle exampleExpansion youSayExample koviWritesExample tipTitle tipPrefix tipBoldGood tipMiddle tipBoldBad saveASnippet trySayingSnippet useASavedSnippet tryTypingSnippet editSnippetTitle addSnippetTitle triggerPhraseFieldLabel triggerPhraseHint triggerPhrasePlaceholder expansionFieldLabel expansionHint expansionPlaceholder saveHint saveChanges addSnippetButton cancel edit deleteIt searchPlaceholder emptyNoSnippets noMatches/f1',
  mail: 'pageTitle pageSub addContact editContactTitle addContactTitle nameLabel nameHint namePlaceholder emailLabel emailPlaceholder invalidEmail phoneLabel phoneHint phonePlaceholder invalidPhone saveChanges addContactButton cancel edit deleteIt searchPlaceholder emptyNoContacts noMatches/f1 signatureTitle signatureSub greetingLabel greetingPlaceholder signOffLabel signOffPlaceholder signatureLabel signatureHint signaturePlaceholder expand collapse youSay tryLabel moreInfo hideInfo',
  recordings: 'pageTitle pageSub notTranscribedNote transcribedNote viewTranscript hideTranscript copy copied downloadNote/f1 downloadNoteIndefinite download deleteForGood remove deleting deletesIn/f1 keptIndefinitely recording notRecording stopRecording startRecording emptyRecordings startOrStopRecording trySayingRecording tryTypingRecording recordingConfirmNote',
  insights: 'pageTitle noActivity wordsSaved/f2 dowLetters/l7 today wpmCardTitle funFact hideFunFact showFunFact wpmFoot funFactMultiple/f2 funFactNoMultiple/f1 timeSaved timeSavedFoot avgTimeSavedCardTitle avgTimeSavedFoot totalWordsDictated newsArticlesFoot/f1 totalCleanups dictationsImproved sevenDayActivity todaySuffix streak day days streakFoot yourKoviLibrary tasksCompletedCardTitle tasksCompletedFoot notesCreatedCardTitle notesCreatedFoot emailsCardTitle emailsFoot whatsappCardTitle whatsappFoot snippetsUsedCardTitle snippetsUsedFoot recordingsMadeCardTitle recordingsMadeFoot referenceDocsOpenedCardTitle referenceDocsOpenedFoot documentsGeneratedCardTitle documentsGeneratedFoot cloudActionsCardTitle cloudActionsFoot usageTab monthlyTab monthlyPrevMonth monthlyNextMonth',
  notes: 'pageTitle pageSub newNote createANote trySayingNewNote tryTypingNewNote openYourNotes trySayingOpenNotes tryTypingOpenNotes copy copied delete emptyNote wordsCount/f1 openNoteAria addNewNoteAria backToNotes saved saving deleteIt startDictatingPlaceholder untitled titlePlaceholder tagPlaceholder ariaRemoveTag searchPlaceholder filter anyTag clearFilters noMatchesQuery/f1 noMatchesFilter',
  onboarding: 'welcomeTitle grantInOrder required optional granted grant accessibilityTitle accessibilityDetail microphoneTitle microphoneDetail enterNuvra grantToContinue greyHintNote modelsTitle modelsDetail downloadingModels stepLabel/f2',
  comingSoon: 'label',
  documents: 'pageTitle pageSub tabReference tabTemplates addDocument addDocumentNote emptyState badgePdf badgeImage pageCount/f1 triggerPrefix rename remove deleteForGood namePlaceholder showDocumentLabel trySayingShowDocument tryTypingShowDocument nameMatchNote couldNotAddDocument operationUnsupportedFileType operationSourceUnreadable operationStorageFull operationPermissionDenied',
  templates: 'addTemplate addTemplateNote newTextTemplate textTemplateSub textPlaceholder create fieldsCount/f1 generate generating cancel fillOutSub fillOutSubText emptyState rename remove deleteForGood namePlaceholder noVariablesFound moreFields/f1 useLastValues useLastRows switchToBulk switchToSingle copy copied done fillOutTemplateLabel trySayingFillOutTemplate tryTypingFillOutTemplate nameMatchNote couldNotAddTemplate couldNotCreateTemplate couldNotGenerate operationUnsupportedFileType operationSourceUnreadable operationStorageFull operationPermissionDenied operationTemplateUnparseable operationStoredTemplateUnavailable exampleTitle inTemplateLabel exampleTemplate filledLabel exampleFilled bulkGenerate bulkTemplateLabel/f1 bulkStepInput bulkStepOutput bulkStepDone bulkAddRow bulkImportCsv bulkRowCapReached/f1 bulkCsvTruncated/f1 bulkFillDown bulkCellsEmpty/f1 bulkAllFilled bulkNext bulkBack bulkFilenamePattern bulkChooseFolder bulkFolderNotChosen bulkSummaryToCreate/f1 bulkGenerateAction bulkGenerating bulkSummaryDone/f2 bulkOpenFolder bulkReasonFillFailed bulkReasonWriteFailed bulkRemoveRow',
  downloader: 'downloading queued failed retry download corrupted redownload',
};

type Kind = string;

function kindOf(value: unknown): Kind {
  if (typeof value === 'string') return 'text';
  if (typeof value === 'function') return `f${value.length}`;
  if (Array.isArray(value) && value.every((item) => typeof item === 'string')) return `l${value.length}`;
  return `unexpected ${typeof value}`;
}

function expectedKinds(section: string): Record<string, Kind> {
  const kinds: Record<string, Kind> = {};
  for (const token of EXPECTED[section]!.split(' ')) {
    const [key, kind] = token.split('/');
    kinds[key!] = kind ?? 'text';
  }
  return kinds;
}

function actualKinds(section: Record<string, unknown>): Record<string, Kind> {
  return Object.fromEntries(Object.entries(section).map(([key, value]) => [key, kindOf(value)]));
}

// Sample arguments that exercise both singular and plural forms.
const SAMPLE_ARGUMENTS: unknown[][] = [
  [1, 1, 1],
  [0, 2, 3],
  [1250, 7, 12],
];

// Every text a section can show: its texts, its list items and each template filled with each sample.
function shownTexts(section: Record<string, unknown>): [string, string][] {
  const shown: [string, string][] = [];
  for (const [key, value] of Object.entries(section)) {
    if (typeof value === 'string') shown.push([key, value]);
    else if (Array.isArray(value)) value.forEach((item, index) => shown.push([`${key}[${index}]`, String(item)]));
    else if (typeof value === 'function') {
      for (const args of SAMPLE_ARGUMENTS) {
        shown.push([`${key}(${args.join(', ')})`, String((value as (...a: unknown[]) => unknown)(...args))]);
      }
    }
  }
  return shown;
}

const LANGUAGES: Language[] = ['english', 'spanish'];

const CLOUD_ERROR_CODES = {
  no_api_key: true,
  auth_failed: true,
  quota_exhausted: true,
  rate_limited: true,
  timeout: true,
  network: true,
  model_unavailable: true,
  too_large: true,
  content_rejected: true,
  unsupported_attachment: true,
  provider_error: true,
  key_store_unavailable: true,
  malformed: true,
} satisfies Record<CloudErrorCode, true>;

describe('dictionary structure', () => {
  it.each(LANGUAGES)('%s holds the 19 sections with the expected keys and kinds', (language) => {
    const dictionary = TEXTS[language] as unknown as Record<string, Record<string, unknown>>;
    expect(Object.keys(dictionary).sort()).toEqual(Object.keys(EXPECTED).sort());
    for (const section of Object.keys(EXPECTED)) {
      expect({ section, kinds: actualKinds(dictionary[section]!) }).toEqual({
        section,
        kinds: expectedKinds(section),
      });
    }
    const keyCount = Object.values(dictionary).reduce((sum, section) => sum + Object.keys(section).length, 0);
    expect(keyCount).toBe(765);
  });

  it('gives both languages the same keys and the same kind for every key', () => {
    const english = TEXTS.english as unknown as Record<string, Record<string, unknown>>;
    const spanish = TEXTS.spanish as unknown as Record<string, Record<string, unknown>>;
    for (const section of Object.keys(english)) {
      expect({ section, kinds: actualKinds(spanish[section]!) }).toEqual({
        section,
        kinds: actualKinds(english[section]!),
      });
    }
  });

  it.each(LANGUAGES)('%s leaves no placeholder unfilled and no text empty', (language) => {
    const dictionary = TEXTS[language] as unknown as Record<string, Record<string, unknown>>;
    const faults: string[] = [];
    for (const [sectionName, section] of Object.entries(dictionary)) {
      for (const [where, text] of shownTexts(section)) {
        // Double braces are literal text (the placeholders of the example template).
        const withoutLiterals = text.replace(/\{\{[^{}]*\}\}/g, '');
        if (/[{}]/.test(withoutLiterals) || /undefined|NaN|\[object /.test(text)) {
          faults.push(`${sectionName}.${where}: ${text}`);
        }
        if (text.trim() === '' && !where.includes('[')) faults.push(`${sectionName}.${where} is empty`);
      }
    }
    expect(faults).toEqual([]);
  });
});

describe("each window's share of the dictionary", () => {
  it.each([
    ['bar', BAR_TEXTS, ['overlay', 'cloudErrors', 'tasks', 'recordings']],
    ['hub', HUB_TEXTS, Object.keys(EXPECTED)],
  ] as const)('the %s fetches the same sections in Spanish as it carries in English', async (_window, texts, sections) => {
    const inEnglish = texts.english as unknown as Record<string, unknown>;
    const inSpanish = (await texts.spanish()) as unknown as Record<string, unknown>;
    expect(Object.keys(inEnglish).sort()).toEqual([...sections].sort());
    expect(Object.keys(inSpanish).sort()).toEqual([...sections].sort());
    for (const section of sections) {
      expect(inEnglish[section]).toBe(english[section as keyof Texts]);
      expect(inSpanish[section]).toBe(spanish[section as keyof Texts]);
    }
  });
});

describe('texts with behaviour', () => {
  it.each([
    [10, 'Load 6 more', 'Cargar 6 más'],
    [6, 'Load 6 more', 'Cargar 6 más'],
    [3, 'Load 3 more', 'Cargar 3 más'],
  ])('the history pull-up offers at most six more rows (%i remaining)', (remaining, english, spanish) => {
    expect(TEXTS.english.overlay.loadMore(remaining)).toBe(english);
    expect(TEXTS.spanish.overlay.loadMore(remaining)).toBe(spanish);
    // The other lists show the whole remainder.
    expect(TEXTS.english.overlay.moreCount(remaining)).toBe(`+${remaining} more`);
  });

  it('has a failure text for every cloud failure code, and labels that are no code', () => {
    const codes = Object.keys(CLOUD_ERROR_CODES);
    const labels = ['retry', 'openSettings', 'dismiss', 'truncated'];
    for (const language of LANGUAGES) {
      const cloudErrors: Record<string, unknown> = TEXTS[language].cloudErrors;
      expect(Object.keys(cloudErrors).sort()).toEqual([...codes, ...labels].sort());
    }
    expect(labels.filter((label) => label in CLOUD_ERROR_CODES)).toEqual([]);
  });
});

describe('the dictionaries on Windows', () => {
  it.each([
    ['english', 'Hold fn and speak.', 'Hold Left Ctrl and speak.'],
    ['spanish', 'Mantén presionada Fn y habla.', 'Mantén presionada Ctrl izquierdo y habla.'],
  ] as const)('%s names the Windows push-to-talk key', (language, mac, windows) => {
    expect(localizeForPlatform(TEXTS[language], 'macos').home.holdFnAndSpeak).toBe(mac);
    expect(localizeForPlatform(TEXTS[language], 'windows').home.holdFnAndSpeak).toBe(windows);
  });

  it('rewrites a typed-command example at every place it names the key', () => {
    const tasks = localizeForPlatform(TEXTS.english, 'windows').tasks;
    expect(tasks.tryTypingNewTask).toBe('Try: Right Ctrl → “Kovi, new task. Finish presentation.” → Right Ctrl');
    expect(localizeForPlatform(TEXTS.spanish, 'windows').tasks.tryTypingNewTask).toBe(
      'Prueba: Ctrl derecho → “Kovi, nueva tarea. Terminar la presentación.” → Ctrl derecho',
    );
  });

  it('rewrites a template after filling it, so a filled argument is rewritten too', () => {
    const overlay = localizeForPlatform(TEXTS.english, 'windows').overlay;
    expect(overlay.pullUpSearch('Right Option then Right ⌥')).toBe('Search: Right Ctrl then Right Ctrl');
    expect(overlay.loadMore(10)).toBe('Load 6 more');
  });

  it.each(LANGUAGES)('%s keeps every key and kind through the rewrite', (language) => {
    const original = TEXTS[language] as unknown as Record<string, Record<string, unknown>>;
    const rewritten = localizeForPlatform(original, 'windows');
    for (const section of Object.keys(original)) {
      expect(actualKinds(rewritten[section]!)).toEqual(actualKinds(original[section]!));
    }
  });

  it.each(LANGUAGES)('%s names no Mac typing key on Windows', (language) => {
    const rewritten = localizeForPlatform(TEXTS[language], 'windows') as unknown as Record<
      string,
      Record<string, unknown>
    >;
    const leftovers = Object.entries(rewritten).flatMap(([name, section]) =>
      shownTexts(section)
        .filter(([, text]) => /Right ⌥|⌥ Derecha|Right Option|Opción derecha|⌘Enter|⌘Intro/.test(text))
        .map(([where]) => `${name}.${where}`),
    );
    expect(leftovers).toEqual([]);
  });

  // The platform's answer is "windows" on the Linux desktop too: no text may state a Windows fact there.
  it.each(LANGUAGES)('%s states no Windows fact', (language) => {
    const statements = Object.entries(TEXTS[language] as unknown as Record<string, Record<string, unknown>>).flatMap(
      ([name, section]) =>
        shownTexts(section)
          .filter(([, text]) => /Windows|taskbar|barra de tareas/.test(text))
          .map(([where]) => `${name}.${where}`),
    );
    expect(statements).toEqual([]);
  });
});
