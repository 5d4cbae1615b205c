// Three lines of text and the due line (or the edit fields) always fit in this height.
export const REMINDER_CONFIRM_HEIGHT = 260;
