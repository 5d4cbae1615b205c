// Up to four lines of the reminder's text always fit in this height.
export const DUE_REMINDER_HEIGHT = 380;
