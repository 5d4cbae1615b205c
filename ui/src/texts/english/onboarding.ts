// The onboarding screen's welcome step. The language step carries its own texts in both languages,
// since it is shown before the language is settled.
export const onboarding = {
  welcomeTitle: "Welcome! Let's set up Nuvra",
  grantInOrder: 'Grant these to Nuvra',
  required: 'required',
  optional: 'optional',
  granted: 'Granted',
  grant: 'Grant',
  accessibilityTitle: 'Accessibility',
  accessibilityDetail:
    'Detects your push-to-talk key and types your words. This allows Kovi to work everywhere.',
  microphoneTitle: 'Microphone',
  microphoneDetail:
    'Lets Kovi hear what you say. Kovi can only listen when your push-to-talk key is pressed.',
  enterNuvra: 'Enter Nuvra →',
  grantToContinue: 'Grant Accessibility + Microphone to continue',
  greyHintNote:
    "Troubleshooting: If a permission stays grey after you flip it on in System Settings, toggle Nuvra off and back on in that pane — the state here will update within a second. If that still doesn't work, click Nuvra there, then the minus icon, and try granting permissions in Nuvra again.",
  modelsTitle: 'Setting up your models',
  modelsDetail:
    'Nuvra downloads what it needs to offer you full functionality. This continues in the background automatically after you enter. This means it may take a few minutes before you can use transforms and the reply command.',
  downloadingModels: 'Downloading models…',
  stepLabel: (a: number | string, b: number | string) => `Step ${a} of ${b}`,
};
