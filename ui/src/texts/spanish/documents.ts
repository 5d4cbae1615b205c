import type { documents as englishDocuments } from '../english/documents';

// The plural "s" of a count, left out for exactly one.
const plural = (n: number | string) => (String(n) === "1" ? "" : "s");

export const documents: typeof englishDocuments = {
  pageTitle: "Documentos",
  pageSub: "Ten a mano los archivos que necesitas y rellena documentos reutilizables con formularios simples.",
  tabReference: "Referencia",
  tabTemplates: "Plantillas",
  addDocument: "Añadir documento",
  addDocumentNote: "Solo archivos PDF o de imagen (PNG, JPG, HEIC).",
  emptyState: "Aún no hay documentos — añade un PDF o una imagen para empezar.",
  badgePdf: "PDF",
  badgeImage: "IMG",
  pageCount: (a: number | string) => `${a} página${plural(a)}`,
  triggerPrefix: "Kovi, muéstrame ",
  rename: "Cambiar nombre",
  remove: "Eliminar",
  deleteForGood: "¿Eliminar para siempre?",
  namePlaceholder: "Nombre…",
  showDocumentLabel: "Mostrar un documento",
  trySayingShowDocument: "Prueba decir: “Kovi, muéstrame mi CV.”",
  tryTypingShowDocument: "Prueba: ⌥ Derecha → “Kovi, muéstrame mi CV.” → ⌥ Derecha",
  nameMatchNote: "Añade un documento. Usa el nombre que le diste en Nuvra, no el nombre original del archivo.",
  couldNotAddDocument: "No se pudo añadir el documento. Revisa el archivo e inténtalo de nuevo.",
  operationUnsupportedFileType: "Nuvra solo acepta archivos PDF e imágenes (PNG, JPG, HEIC).",
  operationSourceUnreadable: "Nuvra no pudo leer el archivo seleccionado.",
  operationStorageFull: "Tu computadora tiene poco espacio de almacenamiento. Libera espacio e inténtalo de nuevo.",
  operationPermissionDenied: "Nuvra no tiene permiso para guardar aquí.",
};
