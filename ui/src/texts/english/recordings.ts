// Texts of the recordings page; the bar's recording card shares the status and button texts.
export const recordings = {
  pageTitle: "Recordings",
  pageSub: "Record meetings, lectures, or anything else you want to save as audio.",
  notTranscribedNote: "Recordings are not transcribed.",
  transcribedNote:
    "Recordings are automatically transcribed in the background, so you'll have a rough transcript alongside the audio.",
  viewTranscript: "View transcript",
  hideTranscript: "Hide transcript",
  copy: "Copy",
  copied: "Copied",
  // Filled with the retention's name from the settings page ("3 hours", "1 day", "1 week").
  downloadNote: (a: number | string) =>
    `Download anything you want to keep — recordings are deleted ${a} after they end (see Recording retention in Settings).`,
  downloadNoteIndefinite:
    "Download anything you want to keep — recordings are never deleted automatically (Recording retention is set to Indefinite).",
  download: "Download",
  deleteForGood: "Delete for good",
  remove: "Remove",
  deleting: "Deleting…",
  deletesIn: (a: number | string) => `Deletes in ${a}`,
  keptIndefinitely: "Kept indefinitely",
  recording: "Recording",
  notRecording: "Not recording",
  stopRecording: "Stop recording",
  startRecording: "Start recording",
  emptyRecordings: "No recordings yet. Start a recording above.",
  startOrStopRecording: "Start or stop a recording",
  trySayingRecording: "Try saying: “Kovi, start recording” — or “Kovi, stop recording” once one's running.",
  tryTypingRecording: "Try: Right ⌥ → “Kovi, start recording” → Right ⌥",
  recordingConfirmNote: "Either phrase opens a confirm card — nothing actually starts or stops until you confirm.",
};
