// The settings page, and the hub's status banners (permissions, models, Bluetooth microphone,
// storage issues).
export const settings = {
  pageTitle: 'Settings',
  profileTitle: 'Profile',
  profileSub: 'Used for your Home greeting and as your default email signature.',
  namePlaceholder: 'Your name',
  appearanceTitle: 'Appearance',
  appearanceSub: 'Nuvra is yours. Choose your colors and theme.',
  accentColor: 'Accent color',
  theme: 'Theme',
  dark: 'Dark',
  light: 'Light',
  positionTitle: "Kovi's position",
  positionSub: 'Choose where Kovi appears on your screen.',
  bottomRight: 'Bottom right',
  topRight: 'Top right',
  languageTitle: 'Language',
  languageSub: 'Which language Kovi listens for and responds in.',
  languageEnglish: 'English',
  languageSpanish: 'Spanish',
  languageBilingualNote:
    'Kovi listens to the language in your settings — mixing languages may not transcribe correctly.',
  languageRestartNote: 'Restart Nuvra to apply this change.',
  hotkeyTitle: 'Push-to-talk key',
  hotkeySub: 'Which key you hold to start dictating.',
  hotkeyFn: 'Fn',
  hotkeyLeftShift: 'Left Shift',
  hotkeyRightShift: 'Right Shift',
  hotkeyLeftControl: 'Left Ctrl',
  hotkeyRestartNote: 'Restart Nuvra to apply this change.',
  hotkeyStickyKeysHintWindows:
    'Your desktop may turn on Sticky Keys if you press Shift five times in a row — you can turn that shortcut off in its accessibility settings (under Typing or Keyboard).',
  restartNuvra: 'Restart Now',
  restarting: 'Restarting…',
  restartBlockedBySettingsSave:
    "Your settings couldn't be saved, so Nuvra can't restart yet. Check the notice above if one appears, then try again.",
  transcriptionTitle: 'Transcription',
  transcriptionSub: 'Converts your speech into text.',
  cleanupTitle: 'Cleanup',
  cleanupSub:
    'Polishes your transcription by removing filler words and improving grammar, punctuation, and formatting.',
  tierFast: 'Fast',
  tierFastAsrHint: 'Fastest results with lower accuracy.',
  tierFastCleanupHint: 'Fastest results, provides no cleanup.',
  tierOptimal: 'Optimal',
  tierOptimalAsrHint: 'A balanced mix of speed and accuracy. (Recommended)',
  tierOptimalCleanupHint:
    'Fast, conservative cleanup that improves readability while preserving your wording and meaning. (Recommended)',
  openAtLoginTitle: 'Open at Login',
  openAtLoginSub: 'Start Nuvra automatically when you log in so Nuvra is ready to use.',
  on: 'On',
  off: 'Off',
  permissionsTitle: 'Permissions',
  permissionsSub:
    'Kovi needs these permissions to listen and enter text across your Mac. If a status does not update after granting access, quit and reopen Nuvra.',
  permissionsSubWindows:
    'Kovi needs microphone access to listen while you dictate. If the status does not update after granting access, quit and reopen Nuvra.',
  accessibility: 'Accessibility',
  accessibilityDesc: 'Allows Kovi to work everywhere and type your words.',
  microphone: 'Microphone',
  microphoneDesc: 'Allows Kovi to hear you while you are dictating.',
  granted: 'Granted',
  grant: 'Grant',
  dataTitle: 'Data',
  historyTitle: 'Clear Dictation history',
  historyDesc:
    "Your saved dictation text is automatically deleted per your retention setting. You can also clear all of it now — this doesn't affect lifetime statistics, but it's final and can't be undone.",
  clearIt: 'Clear it',
  clearHistory: 'Clear Dictation History',
  clearedCheck: 'Cleared ✓',
  historyRetentionTitle: 'Dictation history retention',
  historyRetentionSub: "How long dictated text stays browsable in Dictation history before it's cleared.",
  cloudHistoryTitle: 'Clear Cloud history',
  cloudHistoryDesc:
    "Your saved cloud actions are automatically deleted per your retention setting. You can also clear them all now — this doesn't affect lifetime statistics, but it's final and can't be undone.",
  clearCloudHistory: 'Clear Cloud History',
  cloudHistoryRetentionTitle: 'Cloud history retention',
  cloudHistoryRetentionSub:
    "How long your cloud actions stay browsable in Cloud history before they're cleared.",
  recordingRetentionTitle: 'Recording retention',
  recordingRetentionSub:
    "How long a long-form recording is kept before it's auto-deleted. Indefinite means real, unbounded disk usage — a recording is a full audio file, not a few bytes of text.",
  recordingTranscriptionTitle: 'Recording transcription',
  recordingTranscriptionSub:
    'Automatically transcribes recordings when they finish. Transcription uses the same resources as dictation, so consider turning it off if you dictate while recording and notice Nuvra getting slower.',
  retentionThirtyDays: '30 days',
  retentionThreeMonths: '3 months',
  retentionOneYear: '1 year',
  retentionThreeHours: '3 hours',
  retentionOneDay: '1 day',
  retentionOneWeek: '1 week',
  retentionIndefinite: 'Indefinite',
  bluetoothMicBannerTitle: 'Bluetooth mic in use',
  bluetoothMicBannerText:
    "Your current microphone is connected over Bluetooth, which lowers dictation accuracy. Switch to your computer's built-in mic (or a wired mic) for better results.",
  bluetoothMicBannerButton: 'Open Sound Settings',
  permissionBannerTitle: 'Permission turned off',
  permissionBannerMicText:
    "Microphone access is off, so Kovi can't hear you — dictation will silently produce nothing until it's back on.",
  permissionBannerAccessibilityText:
    "Accessibility access is off, so Kovi can't type into other apps — dictation will silently produce nothing until it's back on.",
  permissionBannerBothText:
    "Accessibility and Microphone access are both off — dictation will silently produce nothing until they're back on.",
  storageIssueBannerTitle: 'Some local data needs attention',
  storageIssueBannerText: (a: number | string) =>
    `Nuvra found a problem accessing data in ${a}. Some affected data may be unavailable or may not save correctly.`,
  storageIssueBannerPerFileHint:
    'If a document, template, or recording is affected, removing it from its own page will fix that one.',
  storageIssueBannerKeychainTitle: "Nuvra couldn't access its encryption key",
  storageIssueBannerKeychainText:
    'Your local encrypted data may be unavailable, and new local changes may not be saved correctly.',
  storageIssueBannerKeychainMissingText:
    "Nuvra's encryption key appears to be missing. Restart in case it's a temporary access problem — but if it was actually deleted, the data it protected can't be recovered.",
  storageIssueBannerKeychainMalformedText:
    "Nuvra found its encryption key, but it can't be used. Restarting on its own probably won't fix this.",
  storageIssueBannerLocalDataFallback: 'local data',
  storageIssueBannerResetLabel: 'Reset',
  storageIssueBannerResettingLabel: 'Resetting…',
  storageIssueBannerResetConfirmLabel: 'Erase and reset',
  storageIssueBannerResetFailed: "Couldn't reset. Try again.",
  storageIssueBannerSettingsResetCaveat:
    'Resetting also clears your preferences and takes you back through onboarding.',
  storageIssueBannerSettingsResetRestartNote: 'Settings reset. Restart Nuvra to finish.',
  storageIssueBannerResetAllLink: 'Reset Nuvra Data…',
  storageIssueBannerResetAllModalTitle: 'Reset Nuvra data?',
  storageIssueBannerResetAllModalBody:
    'This permanently deletes your Notes, Tasks, Contacts, Documents, Templates, Recordings, settings, and other encrypted local Nuvra data, and resets its encryption key. Nuvra will restart with fresh local storage. This cannot be undone.',
  storageIssueBannerResetAllModalConfirm: 'Reset Everything',
  storageIssueBannerResetAllModalCancel: 'Cancel',
  storageIssueBannerWriteFailedStorageFull:
    "Nuvra couldn't save because your disk is full. Free up some space, then try again.",
  storageIssueBannerWriteFailedPermission:
    "Nuvra doesn't have permission to save its data here. Check your file permissions, then try again.",
  storageIssueBannerWriteFailedReadOnly:
    "Nuvra's storage location is currently read-only. Once that's resolved, try again.",
  storageIssueBannerTryAgainLabel: 'Try Again',
  storageIssueBannerRetryingLabel: 'Retrying…',
  storageIssueBannerRetryFailed: "Still couldn't save. Try again.",
  modelMissingTitleAsr: 'Transcription model missing',
  modelMissingTitleCleanup: 'Cleanup model missing',
  modelMissingTitleBoth: 'Models missing',
  modelMissingTextAsr: "Dictation won't produce any text until this is downloaded.",
  modelMissingTextCleanup:
    "Dictation still works, but your text won't be cleaned up until this is downloaded.",
  modelMissingTextBoth: "Dictation won't produce any text until these are downloaded.",
  modelMissingButton: 'Download',
  modelCorruptedTitleAsr: 'Transcription model corrupted',
  modelCorruptedTitleCleanup: 'Cleanup model corrupted',
  modelCorruptedTitleBoth: 'Models corrupted',
  modelCorruptedTextAsr: "Dictation won't produce any text until this is redownloaded.",
  modelCorruptedTextCleanup:
    "Dictation still works, but your text won't be cleaned up until this is redownloaded.",
  modelCorruptedTextBoth: "Dictation won't produce any text until these are redownloaded.",
  modelCorruptedButton: 'Redownload',
  crashReportingTitle: 'Crash diagnostics',
  crashReportingSub:
    'Nuvra may send anonymous technical crash diagnostics to help improve reliability. NO user data — dictations, recordings, emails, notes, tasks, or anything else — is ever included.',
  usageInsightsTitle: 'Usage insights',
  usageInsightsSub:
    'Once a month, Nuvra may send an anonymous summary of aggregate usage counts (the stats in your monthly insights) to help improve the product. NO user data — dictations, recordings, emails, notes, tasks, or anything else — is ever included.',
};
