// Page names of the hub's sidebar.
export const sidebar = {
  home: 'Home',
  tasks: 'Tasks',
  reminders: 'Reminders',
  notes: 'Notes',
  recordings: 'Recordings',
  insights: 'Insights',
  dictionary: 'Dictionary',
  snippets: 'Snippets',
  mail: 'Mail & WhatsApp',
  documents: 'Documents',
  cloud: 'Kovi Cloud',
  settings: 'Settings',
  commands: 'Commands',
};
