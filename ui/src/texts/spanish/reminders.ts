import type { reminders as englishReminders } from '../english/reminders';

export const reminders: typeof englishReminders = {
  pageTitle: "Recordatorios",
  pageSub: "Tareas con fecha de vencimiento.",
  howItWorksTitle: "Cómo funcionan los recordatorios de Kovi",
  howItWorksBody:
    "Cuando vence un recordatorio, Kovi se expande y permanece visible hasta que lo marques como hecho o lo ignores. Si tu computadora está dormida, el recordatorio aparecerá cuando vuelva a activarse.",
  createAReminder: "Crear un recordatorio",
  trySayingNewReminder: "Prueba decir: “Kovi, nuevo recordatorio. Llamar al banco mañana a las 4 pm.”",
  tryTypingNewReminder:
    "Prueba: ⌥ Derecha → “Kovi, nuevo recordatorio. Llevar a Max al veterinario hoy a las 4 pm” → ⌥ Derecha",
  openYourReminders: "Abrir tus recordatorios",
  trySayingOpenReminders: "Prueba decir: “Kovi, abre recordatorios” para ver tus recordatorios.",
  tryTypingOpenReminders: "Prueba: ⌥ Derecha → “Kovi, abre recordatorios” → ⌥ Derecha",
  includeDateAndTime: "Incluye una fecha y una hora completa, indicando AM o PM.",
  confirmDiscardNote: (a: number | string, b: number | string) =>
    `Kovi siempre te pide ${a} o ${b} antes de guardar. Si esa tarjeta no aparece, el recordatorio no se creó.`,
  remindMeToPlaceholder: "Recuérdame…",
  addReminder: "Añadir recordatorio",
  weekdays: ["domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"],
  repeatsDaily: (a: number | string) => `Se repite todos los días a las ${a}`,
  repeatsEvery: (a: number | string, b: number | string) => `Se repite cada ${a} a las ${b}`,
  daily: "Diario",
  weekly: "Semanal",
  emptyUpcoming: "No hay nada próximo. Añade uno arriba o pon una fecha de vencimiento a cualquier tarea.",
  recurringHeading: "Recurrentes",
  recurringSub: "Se repiten automáticamente según el horario que elijas.",
  recurringManualNote: "Los recordatorios recurrentes se deben crear manualmente.",
  emptyRecurring: "Aún no hay recordatorios recurrentes. Añade uno arriba.",
};
