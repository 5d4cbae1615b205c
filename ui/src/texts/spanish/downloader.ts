import type { downloader as englishDownloader } from '../english/downloader';

export const downloader: typeof englishDownloader = {
  downloading: 'Descargando…',
  queued: 'En cola…',
  failed: 'Error al descargar',
  retry: 'Reintentar',
  download: 'Descargar',
  corrupted: 'Archivo dañado',
  redownload: 'Volver a descargar',
};
