// The Kovi Cloud page: explanation, provider setup and key, connection test, model picker, provider
// information and the cloud history card. The two billing steps are three pieces whose middle piece
// is shown in bold.
export const cloud = {
  pageTitle: 'Kovi Cloud',
  heroTag: 'Connect your AI account',
  heroTitleLead: 'Give Kovi a second brain',
  heroTitleAccent: 'with Gemini, ChatGPT, or Claude',
  heroSub:
    'Unlock advanced writing, email drafting, PDF summaries, screenshot analysis — anything you use AI for.',
  useHeading: 'How to use it',
  useHeadingIntro:
    "Say “Kovi Cloud,” then give any instruction you'd normally give an AI model — no fixed phrases to learn.",
  useExample1: '“Kovi Cloud, summarize this PDF.”',
  useExample2: '“Kovi Cloud, explain this graph.”',
  useExample3: '“Kovi Cloud, make this more formal.”',
  useExample4: '“Kovi Cloud, brainstorm ideas.”',
  useAnywhereHeading: 'Kovi Anywhere',
  useAnywhereBodyMac:
    'Open a temporary AI chat from anywhere. Double-tap Left Command to open a typing card for Kovi Cloud.',
  useAnywhereBodyWindows:
    'Open a temporary AI chat from anywhere. Double-tap Left Alt to open a typing card for Kovi Cloud.',
  useAnywhereNote: "Kovi Cloud keeps some conversational context, but isn't designed for long-running chats.",
  noteLabel: 'Note:',
  optionalEyebrow: 'Optional',
  optionalBody:
    'Kovi Cloud is completely optional. Everyday dictation, cleanup, and local commands still stay fully on-device. However, if you want, you can connect your own AI provider to use open-ended requests with text, documents, and images.',
  privacyEyebrow: 'Privacy',
  privacyIntro:
    "You choose what's sent. Nuvra simply helps you send your selected text, documents, or screenshots to the AI provider you choose — just as you would when using Gemini, ChatGPT, or Claude yourself.",
  privacyKeyHandling: "Your API key is stored securely on your computer's keychain.",
  privacyGeminiHeading: 'Gemini — Free',
  privacyGeminiBody:
    'We believe this is a good way to try Kovi Cloud. Nothing is billed, and no credit card is required. Eligible, lighter models include free API usage.',
  privacyGeminiCaveat:
    'Keep in mind: Google may use free-tier prompts to improve its products, and only certain models and usage limits are available for free.',
  privacyPaidHeading: 'ChatGPT & Claude',
  privacyPaidBody:
    'Access lightweight and more powerful models. Your usage is billed separately by your provider, not Nuvra. OpenAI and Anthropic do not use your data to train their models by default.',
  privacyPaidCost: 'OpenAI and Anthropic each require at least $5 in prepaid credit to use their API.',
  privacyPaidEstimate:
    'In our testing, $5 has typically covered around 2–3 months of normal Kovi Cloud usage for the average user. Actual usage depends on the models and requests you choose.',
  setupHeading: 'Setup',
  setupStepGeminiSignInTitle: 'Sign in with Google',
  setupStepGeminiSignInSub: 'No credit card needed — just your regular Google account.',
  setupStepGeminiKeyTitle: 'Create your key',
  setupStepGeminiKeySub: 'Click “Create API key” and copy it.',
  setupStepOpenAiAccountTitle: 'Create an account',
  setupStepOpenAiAccountSub: 'Required the first time only.',
  setupStepOpenAiBillingTitle: 'Add billing',
  setupStepOpenAiBillingSub: [
    "Add a card and at least $5 in prepaid credit — the key itself is free, but won't work without this. Turn auto-recharge ",
    'off',
    ' if you just want a one-time balance.',
  ],
  setupStepOpenAiKeyTitle: 'Create your key',
  setupStepOpenAiKeySub: "Click “Create new secret key” and copy it now — it's only shown once.",
  setupStepAnthropicAccountTitle: 'Create an account',
  setupStepAnthropicAccountSub: 'Required the first time only.',
  setupStepAnthropicBillingTitle: 'Add billing',
  setupStepAnthropicBillingSub: [
    "Add a card and at least $5 in prepaid credit. You're only charged for what you use. Keep auto-reload ",
    'off',
    ' unless you want your balance to top up automatically.',
  ],
  setupStepAnthropicKeyTitle: 'Create your key',
  setupStepAnthropicKeySub: "Click “Create Key” and copy it now — it's only shown once.",
  setupStep2Title: 'Paste it below',
  setupStep2Sub: 'Saved to your keychain',
  setupStep3Title: 'Verify connection',
  setupStep3Sub: 'Confirms it works',
  setupOpenProviderLink: (a: number | string) => `Open ${a} ↗`,
  setupDocsLink: 'Official instructions ↗',
  cloudProviderAnthropic: 'Claude',
  cloudProviderOpenAi: 'ChatGPT',
  cloudProviderGemini: 'Gemini',
  cloudProviderAnthropicOpenTarget: 'Anthropic',
  cloudProviderOpenAiOpenTarget: 'OpenAI',
  cloudProviderGeminiOpenTarget: 'Google AI Studio',
  cloudProviderAnthropicNote:
    'This is separate from your regular Claude subscription. Nuvra connects through an API account, which has its own setup and billing.',
  cloudProviderOpenAiNote:
    'This is separate from your regular ChatGPT subscription. Nuvra connects through an API account, which has its own setup and billing.',
  cloudProviderGeminiNote:
    'This is separate from the regular Gemini app. Nuvra connects through Google AI Studio, which has its own API key and usage limits. You can get a Gemini API key for free, but Google may use free-tier prompts to improve its products.',
  cloudKeyPlaceholder: 'Paste your API key',
  cloudKeySave: 'Save key',
  cloudKeyRemove: 'Remove',
  cloudKeyStored: (a: number | string) => `Key saved to keychain (${a})`,
  cloudKeyMissing: 'No key saved',
  cloudModelTitle: 'Model',
  cloudModelSubAnthropic:
    'Choose a model to balance cost and capability. API usage is billed directly by Anthropic, not Nuvra.',
  cloudModelSubOpenAi:
    'Choose a model to balance cost and capability. API usage is billed directly by OpenAI, not Nuvra.',
  cloudModelSubGemini:
    "Choose a model to balance capability and usage limits. Usage is subject to Google's free-tier limits.",
  cloudModelPlaceholder: (a: number | string) => `Default: ${a}`,
  cloudModelCustomLabel: 'Custom…',
  cloudModelCustomDesc: 'Type a specific model id',
  cloudModelPerDollar: (a: number | string) => `≈ ${a} uses per $1`,
  cloudModelFree: 'Free',
  cloudModelBackToList: 'Choose from list',
  cloudModelRecommended: 'Recommended',
  geminiRateLimitsTitle: 'Free tier limits',
  geminiRateLimitsStat: (a: number | string, b: number | string, c: number | string) =>
    `${a} requests/min · ${b}k tokens/min · ${c} requests/day`,
  geminiRateLimitsCaveat: 'Updated as of 08/2026. Google could change these without notice —',
  geminiRateLimitsLink: 'check your limits in AI Studio',
  openAiTokenValueTitle: 'What $5 buys',
  openAiTokenValueTokens: (a: number | string, b: number | string) => `${a} input tokens or ${b} output tokens`,
  openAiTokenValueTasks: (a: number | string, b: number | string) => `≈ ${a} email drafts or ≈ ${b} PDF summaries`,
  openAiTokenValueCaveat:
    "Based on a typical 250-word email draft and a 5-page PDF summary. These are rough estimates, not guarantees — actual usage varies from person to person. Updated as of 08/2026, using OpenAI's per-token pricing —",
  openAiTokenValueLink: 'check your usage in the OpenAI Platform',
  anthropicTokenValueTitle: 'What $5 buys',
  anthropicTokenValueTokens: (a: number | string, b: number | string) => `${a} input tokens or ${b} output tokens`,
  anthropicTokenValueTasks: (a: number | string, b: number | string) => `≈ ${a} email drafts or ≈ ${b} PDF summaries`,
  anthropicTokenValueCaveat:
    "Based on a typical 250-word email draft and a 5-page PDF summary. These are rough estimates, not guarantees — actual usage varies from person to person. Updated as of 08/2026, using Anthropic's per-token pricing —",
  anthropicTokenValueLink: 'check your usage in the Claude Platform',
  cloudTestTitle: 'Verify connection',
  cloudTestSub:
    'Sends a short test request using the key above, so you can confirm it works. This will cost approximately 0.003 cents.',
  cloudTestSubGemini: 'Sends a short test request using the key above, so you can confirm it works.',
  cloudTestSend: 'Verify connection',
  cloudTestSending: 'Sending…',
  cloudTestUsage: (a: number | string, b: number | string) => `${a} in / ${b} out tokens`,
  historyHeading: 'Cloud History',
  historyEmpty: 'Your Kovi Cloud results will show up here. Say “Kovi Cloud” and an instruction to try it.',
  historyRemove: 'Remove',
  historyFilterAll: 'All',
  historyNoMatchesQuery: (a: number | string) => `No results match “${a}”.`,
  historyNoMatchesFilter: 'No results match this filter.',
};
