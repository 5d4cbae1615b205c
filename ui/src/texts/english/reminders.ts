// Texts of the reminders page.
export const reminders = {
  pageTitle: "Reminders",
  pageSub: "Tasks with a due date.",
  howItWorksTitle: "How Kovi reminders work",
  howItWorksBody:
    "When a reminder is due, Kovi expands and stays visible until you mark it done or dismiss it. If your computer is asleep, the reminder appears when your computer wakes.",
  createAReminder: "Create a reminder",
  trySayingNewReminder: "Try saying: “Kovi, new reminder. Call the bank tomorrow at 4 PM.”",
  tryTypingNewReminder: "Try: Right ⌥ → “Kovi, new reminder. Take Max to the vet today at 4 PM” → Right ⌥",
  openYourReminders: "Open your reminders",
  trySayingOpenReminders: "Try saying: “Kovi, open reminders” to preview your reminders.",
  tryTypingOpenReminders: "Try: Right ⌥ → “Kovi, open reminders” → Right ⌥",
  includeDateAndTime: "Include both a date and a complete time, including AM or PM.",
  // Filled with the bar card's confirm and discard labels.
  confirmDiscardNote: (a: number | string, b: number | string) =>
    `Kovi always asks you to ${a} or ${b} before saving. If that card doesn't appear, the reminder wasn't created.`,
  remindMeToPlaceholder: "Remind me to…",
  addReminder: "Add reminder",
  // Sunday first, as the weekday numbers of the recurring form.
  weekdays: ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"],
  repeatsDaily: (a: number | string) => `Repeats daily at ${a}`,
  repeatsEvery: (a: number | string, b: number | string) => `Repeats every ${a} at ${b}`,
  daily: "Daily",
  weekly: "Weekly",
  emptyUpcoming: "Nothing upcoming. Add one above, or set a due date on any task.",
  recurringHeading: "Recurring",
  recurringSub: "Repeats automatically on the schedule you choose.",
  recurringManualNote: "Recurring reminders must be created manually.",
  emptyRecurring: "No recurring reminders yet. Add one above.",
};
