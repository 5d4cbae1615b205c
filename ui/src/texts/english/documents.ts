// Texts of the reference-documents tab of the documents page.

// The plural "s" of a count, left out for exactly one.
const plural = (n: number | string) => (String(n) === "1" ? "" : "s");

export const documents = {
  pageTitle: "Documents",
  pageSub: "Keep the files you need one command away, and fill out reusable documents through simple forms.",
  tabReference: "Reference",
  tabTemplates: "Templates",
  addDocument: "Add document",
  addDocumentNote: "PDF or image files only (PNG, JPG, HEIC).",
  emptyState: "No documents yet — add a PDF or image to get started.",
  badgePdf: "PDF",
  badgeImage: "IMG",
  pageCount: (a: number | string) => `${a} page${plural(a)}`,
  // The spoken trigger on a card: this prefix, then the document's name.
  triggerPrefix: "Kovi, show ",
  rename: "Rename",
  remove: "Remove",
  deleteForGood: "Delete for good?",
  namePlaceholder: "Name…",
  showDocumentLabel: "Show a document",
  trySayingShowDocument: "Try saying: “Kovi, show my résumé.”",
  tryTypingShowDocument: "Try: Right ⌥ → “Kovi, show my résumé.” → Right ⌥",
  nameMatchNote: "Add a document. Use the name you gave it in Nuvra, not the original file name.",
  couldNotAddDocument: "Couldn't add document. Check the file and try again.",
  operationUnsupportedFileType: "Nuvra only accepts PDF and image files (PNG, JPG, HEIC).",
  operationSourceUnreadable: "Nuvra couldn't read the selected file.",
  operationStorageFull: "Your computer is low on storage. Free up some space and try again.",
  operationPermissionDenied: "Nuvra doesn't have permission to save here.",
};
