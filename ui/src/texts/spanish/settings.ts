import type { settings as englishSettings } from '../english/settings';

export const settings: typeof englishSettings = {
  pageTitle: 'Configuración',
  profileTitle: 'Perfil',
  profileSub: 'Se usa para el saludo de Inicio y como firma predeterminada en tus correos.',
  namePlaceholder: 'Tu nombre',
  appearanceTitle: 'Apariencia',
  appearanceSub: 'Nuvra es tuyo. Elige tus colores y tema.',
  accentColor: 'Color de acento',
  theme: 'Tema',
  dark: 'Oscuro',
  light: 'Claro',
  positionTitle: 'Posición de Kovi',
  positionSub: 'Elige dónde quieres que aparezca Kovi en tu pantalla.',
  bottomRight: 'Abajo a la derecha',
  topRight: 'Arriba a la derecha',
  languageTitle: 'Idioma',
  languageSub: 'El idioma que Kovi escucha y usa para responder.',
  languageEnglish: 'Inglés',
  languageSpanish: 'Español',
  languageBilingualNote:
    'Kovi escucha el idioma de tu configuración — si mezclas idiomas, es posible que no se transcriba correctamente.',
  languageRestartNote: 'Reinicia Nuvra para aplicar este cambio.',
  hotkeyTitle: 'Tecla de dictado',
  hotkeySub: 'La tecla que mantienes presionada para empezar a dictar.',
  hotkeyFn: 'Fn',
  hotkeyLeftShift: 'Shift izquierdo',
  hotkeyRightShift: 'Shift derecho',
  hotkeyLeftControl: 'Ctrl izquierdo',
  hotkeyRestartNote: 'Reinicia Nuvra para aplicar este cambio.',
  hotkeyStickyKeysHintWindows:
    'Tu escritorio puede activar las Teclas persistentes si presionas Shift cinco veces seguidas — puedes desactivar ese atajo en su configuración de accesibilidad (en Escritura o Teclado).',
  restartNuvra: 'Reiniciar ahora',
  restarting: 'Reiniciando…',
  restartBlockedBySettingsSave:
    'No se pudo guardar tu configuración, así que Nuvra todavía no puede reiniciarse. Revisa el aviso de arriba si aparece uno e inténtalo de nuevo.',
  transcriptionTitle: 'Transcripción',
  transcriptionSub: 'Convierte tu voz en texto.',
  cleanupTitle: 'Limpieza',
  cleanupSub:
    'Pule tu transcripción eliminando muletillas y mejorando la gramática, la puntuación y el formato.',
  tierFast: 'Rápido',
  tierFastAsrHint: 'Los resultados más rápidos, con menor precisión.',
  tierFastCleanupHint: 'Los resultados más rápidos, sin limpieza.',
  tierOptimal: 'Óptimo',
  tierOptimalAsrHint: 'Un equilibrio entre velocidad y precisión. (Recomendado)',
  tierOptimalCleanupHint:
    'Una limpieza rápida y prudente que mejora la legibilidad sin cambiar tus palabras ni lo que quieres decir. (Recomendado)',
  openAtLoginTitle: 'Abrir al iniciar sesión',
  openAtLoginSub: 'Abre Nuvra automáticamente cuando inicies sesión para que esté listo para usar.',
  on: 'Activado',
  off: 'Desactivado',
  permissionsTitle: 'Permisos',
  permissionsSub:
    'Kovi necesita estos permisos para escuchar y escribir texto en tu Mac. Si un estado no se actualiza después de concederlo, cierra y vuelve a abrir Nuvra.',
  permissionsSubWindows:
    'Kovi necesita acceso al micrófono para escucharte mientras dictas. Si el estado no se actualiza después de concederlo, cierra y vuelve a abrir Nuvra.',
  accessibility: 'Accesibilidad',
  accessibilityDesc: 'Permite que Kovi funcione en cualquier app y escriba tus palabras.',
  microphone: 'Micrófono',
  microphoneDesc: 'Permite que Kovi te escuche mientras dictas.',
  granted: 'Concedido',
  grant: 'Conceder',
  dataTitle: 'Datos',
  historyTitle: 'Borrar el historial de dictado',
  historyDesc:
    'Tu texto dictado guardado se elimina automáticamente según el periodo de retención que elijas. También puedes borrar todo ahora. Esto no afecta tus estadísticas totales, pero es definitivo y no se puede deshacer.',
  clearIt: 'Borrarlo',
  clearHistory: 'Borrar historial de dictado',
  clearedCheck: 'Borrado ✓',
  historyRetentionTitle: 'Retención del historial de dictado',
  historyRetentionSub:
    'Cuánto tiempo se conserva el texto dictado en el Historial de dictado antes de eliminarse.',
  cloudHistoryTitle: 'Borrar el historial de Kovi Nube',
  cloudHistoryDesc:
    'Tus acciones de Kovi Nube se eliminan automáticamente según el periodo de retención que elijas. También puedes borrarlas todas ahora. Esto no afecta tus estadísticas totales, pero es definitivo y no se puede deshacer.',
  clearCloudHistory: 'Borrar historial de Kovi Nube',
  cloudHistoryRetentionTitle: 'Retención del historial de Kovi Nube',
  cloudHistoryRetentionSub:
    'Cuánto tiempo se conservan tus acciones de Kovi Nube en el Historial de Kovi Nube antes de eliminarse.',
  recordingRetentionTitle: 'Retención de grabaciones',
  recordingRetentionSub:
    'Cuánto tiempo se conserva una grabación antes de eliminarse automáticamente. Indefinido significa que las grabaciones permanecerán en tu computadora y seguirán ocupando espacio hasta que las elimines.',
  recordingTranscriptionTitle: 'Transcripción de grabaciones',
  recordingTranscriptionSub:
    'Transcribe automáticamente las grabaciones cuando terminan. La transcripción usa los mismos recursos que el dictado, así que considera desactivarla si dictas mientras grabas y notas que Nuvra va más lento.',
  retentionThirtyDays: '30 días',
  retentionThreeMonths: '3 meses',
  retentionOneYear: '1 año',
  retentionThreeHours: '3 horas',
  retentionOneDay: '1 día',
  retentionOneWeek: '1 semana',
  retentionIndefinite: 'Indefinido',
  bluetoothMicBannerTitle: 'Micrófono Bluetooth en uso',
  bluetoothMicBannerText:
    'Tu micrófono actual está conectado por Bluetooth, lo que reduce la precisión del dictado. Cambia al micrófono integrado de tu computadora (o a uno con cable) para obtener mejores resultados.',
  bluetoothMicBannerButton: 'Abrir configuración de sonido',
  permissionBannerTitle: 'Permiso desactivado',
  permissionBannerMicText:
    'El permiso de Micrófono está desactivado, así que Kovi no puede escucharte — el dictado no funcionará hasta que lo actives de nuevo.',
  permissionBannerAccessibilityText:
    'El permiso de Accesibilidad está desactivado, así que Kovi no puede escribir en otras apps — el dictado no funcionará hasta que lo actives de nuevo.',
  permissionBannerBothText:
    'Los permisos de Accesibilidad y Micrófono están desactivados — el dictado no funcionará hasta que los actives de nuevo.',
  storageIssueBannerTitle: 'Algunos datos locales necesitan atención',
  storageIssueBannerText: (a: number | string) =>
    `Nuvra encontró un problema al acceder a datos de ${a}. Es posible que algunos datos afectados no estén disponibles o no se guarden correctamente.`,
  storageIssueBannerPerFileHint:
    'Si un documento, una plantilla o una grabación está afectado, quitarlo desde su propia página lo soluciona.',
  storageIssueBannerKeychainTitle: 'Nuvra no pudo acceder a su clave de cifrado',
  storageIssueBannerKeychainText:
    'Es posible que tus datos cifrados no estén disponibles, y que los cambios nuevos no se guarden correctamente.',
  storageIssueBannerKeychainMissingText:
    'Parece que la clave de cifrado de Nuvra ha desaparecido. Reinicia por si es un problema temporal de acceso — pero si se eliminó de verdad, los datos que protegía no se pueden recuperar.',
  storageIssueBannerKeychainMalformedText:
    'Nuvra encontró su clave de cifrado, pero no se puede usar. Es probable que reiniciar por sí solo no lo solucione.',
  storageIssueBannerLocalDataFallback: 'datos locales',
  storageIssueBannerResetLabel: 'Restablecer',
  storageIssueBannerResettingLabel: 'Restableciendo…',
  storageIssueBannerResetConfirmLabel: 'Borrar y restablecer',
  storageIssueBannerResetFailed: 'No se pudo restablecer. Inténtalo de nuevo.',
  storageIssueBannerSettingsResetCaveat:
    'Restablecer también borra tus preferencias y te lleva de nuevo por la configuración inicial.',
  storageIssueBannerSettingsResetRestartNote: 'Configuración restablecida. Reinicia Nuvra para terminar.',
  storageIssueBannerResetAllLink: 'Restablecer datos de Nuvra…',
  storageIssueBannerResetAllModalTitle: '¿Restablecer los datos de Nuvra?',
  storageIssueBannerResetAllModalBody:
    'Esto elimina permanentemente tus Notas, Tareas, Contactos, Documentos, Plantillas, Grabaciones, configuración y otros datos locales cifrados de Nuvra, y restablece su clave de cifrado. Nuvra se reiniciará con almacenamiento local nuevo. Esta acción no se puede deshacer.',
  storageIssueBannerResetAllModalConfirm: 'Restablecer todo',
  storageIssueBannerResetAllModalCancel: 'Cancelar',
  storageIssueBannerWriteFailedStorageFull:
    'Nuvra no pudo guardar porque tu disco está lleno. Libera espacio e inténtalo de nuevo.',
  storageIssueBannerWriteFailedPermission:
    'Nuvra no tiene permiso para guardar sus datos aquí. Revisa los permisos de tus archivos e inténtalo de nuevo.',
  storageIssueBannerWriteFailedReadOnly:
    'La ubicación donde Nuvra guarda sus datos es de solo lectura en este momento. Cuando se resuelva, inténtalo de nuevo.',
  storageIssueBannerTryAgainLabel: 'Intentar de nuevo',
  storageIssueBannerRetryingLabel: 'Reintentando…',
  storageIssueBannerRetryFailed: 'Todavía no se pudo guardar. Inténtalo de nuevo.',
  modelMissingTitleAsr: 'Falta el modelo de transcripción',
  modelMissingTitleCleanup: 'Falta el modelo de limpieza',
  modelMissingTitleBoth: 'Faltan los modelos',
  modelMissingTextAsr: 'El dictado no producirá ningún texto hasta que se descargue.',
  modelMissingTextCleanup:
    'El dictado sigue funcionando, pero tu texto no se limpiará hasta que se descargue.',
  modelMissingTextBoth: 'El dictado no producirá ningún texto hasta que se descarguen.',
  modelMissingButton: 'Descargar',
  modelCorruptedTitleAsr: 'Modelo de transcripción dañado',
  modelCorruptedTitleCleanup: 'Modelo de limpieza dañado',
  modelCorruptedTitleBoth: 'Modelos dañados',
  modelCorruptedTextAsr: 'El dictado no producirá ningún texto hasta que se vuelva a descargar.',
  modelCorruptedTextCleanup:
    'El dictado sigue funcionando, pero tu texto no se limpiará hasta que se vuelva a descargar.',
  modelCorruptedTextBoth: 'El dictado no producirá ningún texto hasta que se vuelvan a descargar.',
  modelCorruptedButton: 'Volver a descargar',
  crashReportingTitle: 'Diagnóstico de fallos',
  crashReportingSub:
    'Nuvra puede enviar informes técnicos anónimos sobre fallos para ayudar a mejorar su confiabilidad. NUNCA se incluyen tus dictados, grabaciones, correos, notas, tareas ni ningún otro dato tuyo.',
  usageInsightsTitle: 'Estadísticas de uso',
  usageInsightsSub:
    'Una vez al mes, Nuvra puede enviar un resumen anónimo de estadísticas de uso agregadas — las mismas que aparecen en tus estadísticas mensuales — para ayudar a mejorar el producto. NUNCA se incluyen tus dictados, grabaciones, correos, notas, tareas ni ningún otro dato tuyo.',
};
