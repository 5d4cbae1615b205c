// The PDF renderer inside the pages. It is loaded on first use, so neither page carries it until a
// document is shown. Documents are parsed in the renderer's worker, whose script is one of our own page
// assets; nothing inside a document is ever run as script.
import type { PDFDocumentProxy } from 'pdfjs-dist';
import workerScript from 'pdfjs-dist/build/pdf.worker.min.mjs?url';

export type { PDFDocumentProxy, PDFPageProxy, PageViewport } from 'pdfjs-dist';

type Renderer = typeof import('pdfjs-dist');

let renderer: Promise<Renderer> | null = null;

// The renderer module with its worker set; the first call loads it, later calls share the load.
export function loadPdfRenderer(): Promise<Renderer> {
  if (!renderer) {
    addStreamIteration();
    renderer = import('pdfjs-dist').then((module) => {
      module.GlobalWorkerOptions.workerSrc = new URL(workerScript, import.meta.url).href;
      return module;
    });
    // A failed load (a missing asset) is tried again on the next call.
    renderer.catch(() => {
      renderer = null;
    });
  }
  return renderer;
}

// Opens a document from its bytes. Rejects when the renderer cannot be loaded or the bytes are not a
// PDF it can read.
export async function openPdf(bytes: Uint8Array): Promise<PDFDocumentProxy> {
  const { getDocument } = await loadPdfRenderer();
  return getDocument({ data: bytes, isEvalSupported: false, enableXfa: false }).promise;
}

// A PDF's bytes from the base64 text the core answers with; null when the text is not base64.
export function bytesFromBase64(text: string): Uint8Array | null {
  let binary: string;
  try {
    binary = atob(text);
  } catch {
    return null;
  }
  const bytes = new Uint8Array(binary.length);
  for (let index = 0; index < binary.length; index += 1) bytes[index] = binary.charCodeAt(index);
  return bytes;
}

// The renderer reads page text with `for await` over a readable stream; webviews without async
// iteration on streams get it here: the stream is read chunk by chunk and its reader released at the end.
function addStreamIteration(): void {
  const prototype = ReadableStream.prototype as ReadableStream & { [Symbol.asyncIterator]?: unknown };
  if (typeof prototype[Symbol.asyncIterator] === 'function') return;
  Object.defineProperty(prototype, Symbol.asyncIterator, {
    configurable: true,
    writable: true,
    value: async function* iterate(this: ReadableStream<unknown>) {
      const reader = this.getReader();
      try {
        for (;;) {
          const { done, value } = await reader.read();
          if (done) return;
          yield value;
        }
      } finally {
        reader.releaseLock();
      }
    },
  });
}
