import type { notes as englishNotes } from '../english/notes';

// The plural "s" of a count, left out for exactly one.
const plural = (n: number | string) => (String(n) === "1" ? "" : "s");

export const notes: typeof englishNotes = {
  pageTitle: "Notas",
  pageSub: "Un lugar para notas y dictados largos. Pule tus palabras antes de llevarlas a cualquier otro sitio.",
  newNote: "Nueva nota",
  createANote: "Crear una nota",
  trySayingNewNote: "Prueba decir: “Kovi, nueva nota.”",
  tryTypingNewNote: "Prueba: ⌥ Derecha → “Kovi, nueva nota.” → ⌥ Derecha",
  openYourNotes: "Abrir tus notas",
  trySayingOpenNotes: "Prueba decir: “Kovi, abre notas” para ver tus notas.",
  tryTypingOpenNotes: "Prueba: ⌥ Derecha → “Kovi, abre notas” → ⌥ Derecha",
  copy: "Copiar",
  copied: "Copiado",
  delete: "Eliminar",
  emptyNote: "Nota vacía",
  wordsCount: (a: number | string) => `${a} palabra${plural(a)}`,
  openNoteAria: "Abrir nota",
  addNewNoteAria: "Añadir nota nueva",
  backToNotes: "‹ Volver a notas",
  saved: "Guardado",
  saving: "Guardando…",
  deleteIt: "Eliminarla",
  startDictatingPlaceholder: "Empieza a dictar o escribe aquí…",
  untitled: "Sin título",
  titlePlaceholder: "Sin título",
  tagPlaceholder: "Añade una etiqueta…",
  ariaRemoveTag: "Quitar etiqueta",
  searchPlaceholder: "Buscar notas",
  filter: "Filtrar",
  anyTag: "Cualquier etiqueta",
  clearFilters: "Borrar filtros",
  noMatchesQuery: (a: number | string) => `Ninguna nota coincide con “${a}”.`,
  noMatchesFilter: "Ninguna nota coincide con este filtro.",
};
