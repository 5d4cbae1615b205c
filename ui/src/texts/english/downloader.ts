// The model download row.
export const downloader = {
  downloading: 'Downloading…',
  queued: 'Queued…',
  failed: 'Download failed',
  retry: 'Retry',
  download: 'Download',
  corrupted: 'File corrupted',
  redownload: 'Redownload',
};
