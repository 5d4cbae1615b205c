import type { recordings as englishRecordings } from '../english/recordings';

export const recordings: typeof englishRecordings = {
  pageTitle: "Grabaciones",
  pageSub: "Graba reuniones, clases o cualquier otra cosa que quieras guardar como audio.",
  notTranscribedNote: "Las grabaciones no se transcriben.",
  transcribedNote:
    "Las grabaciones se transcriben automáticamente en segundo plano, así tendrás una transcripción aproximada junto con el audio.",
  viewTranscript: "Ver transcripción",
  hideTranscript: "Ocultar transcripción",
  copy: "Copiar",
  copied: "Copiado",
  downloadNote: (a: number | string) =>
    `Descarga lo que quieras conservar. Las grabaciones se eliminan automáticamente ${a} después de terminar. Consulta Retención de grabaciones en Configuración.`,
  downloadNoteIndefinite:
    "Descarga lo que quieras conservar. Las grabaciones nunca se eliminan automáticamente (la Retención de grabaciones está configurada en Indefinido).",
  download: "Descargar",
  deleteForGood: "Eliminar para siempre",
  remove: "Eliminar",
  deleting: "Eliminando…",
  deletesIn: (a: number | string) => `Se elimina en ${a}`,
  keptIndefinitely: "Se conserva indefinidamente",
  recording: "Grabando",
  notRecording: "No se está grabando",
  stopRecording: "Detener grabación",
  startRecording: "Iniciar grabación",
  emptyRecordings: "Aún no hay grabaciones. Inicia una grabación arriba.",
  startOrStopRecording: "Iniciar o detener una grabación",
  trySayingRecording: "Prueba decir: “Kovi, graba” o “Kovi, detén grabación” cuando haya una grabación en curso.",
  tryTypingRecording: "Prueba: ⌥ Derecha → “Kovi, graba” → ⌥ Derecha",
  recordingConfirmNote:
    "Cualquiera de las dos frases abre una tarjeta de confirmación — nada se inicia ni se detiene hasta que confirmes.",
};
