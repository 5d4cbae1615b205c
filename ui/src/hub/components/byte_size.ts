// Model sizes in decimal units, no space before the unit: "1.5GB", "466MB", "820KB".
export function formatByteSize(bytes: number): string {
  const value = Number.isFinite(bytes) && bytes > 0 ? bytes : 0;
  if (value >= 1e9) return `${(Math.round(value / 1e8) / 10).toFixed(1)}GB`;
  if (value >= 1e6) return `${Math.round(value / 1e6)}MB`;
  return `${Math.round(value / 1e3)}KB`;
}

// How far a download has come, 0 to 100; 0 while the size is unknown.
export function downloadPercent(bytesDownloaded: number, totalBytes: number): number {
  if (!(totalBytes > 0)) return 0;
  return Math.min(100, (Math.max(0, bytesDownloaded) / totalBytes) * 100);
}
