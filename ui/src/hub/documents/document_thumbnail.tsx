import { useEffect, useRef, useState } from 'react';

import { getDocumentBytes } from '../../bridge/commands';
import type { DocumentEntry } from '../../bridge/types';
import { bytesFromBase64, openPdf } from '../../shared/pdf_renderer';
import { themeVars } from '../theme';
import { PLACEHOLDER_PAIRS, placeholderPairIndex } from './card_looks';
import { thumbnailGeometry } from './thumbnail_scale';

type Thumbnail =
  | { kind: 'none' }
  | { kind: 'image'; source: string }
  | { kind: 'pdf'; canvas: HTMLCanvasElement; cssWidth: number; cssHeight: number };

const NONE: Thumbnail = { kind: 'none' };

// Draws page 1 of a PDF into a new canvas; reports the page count as soon as it is known. Null when
// the bytes are not base64, the document cannot be read or drawing fails.
async function drawFirstPage(
  base64: string,
  onPageCount: (pages: number) => void,
  stillWanted: () => boolean,
): Promise<Extract<Thumbnail, { kind: 'pdf' }> | null> {
  const bytes = bytesFromBase64(base64);
  if (bytes === null) return null;
  const document = await openPdf(bytes);
  try {
    if (!stillWanted()) return null;
    onPageCount(document.numPages);
    const page = await document.getPage(1);
    const size = page.getViewport({ scale: 1 });
    const geometry = thumbnailGeometry(size.width, size.height);
    if (geometry === null || !stillWanted()) return null;
    const canvas = window.document.createElement('canvas');
    canvas.width = geometry.pixelWidth;
    canvas.height = geometry.pixelHeight;
    await page.render({ canvas, viewport: page.getViewport({ scale: geometry.renderScale }) }).promise;
    return { kind: 'pdf', canvas, cssWidth: geometry.cssWidth, cssHeight: geometry.cssHeight };
  } finally {
    // The canvas keeps the picture; the parsed document is not needed any more.
    void document.destroy();
  }
}

// The thumbnail of a document card: the placeholder until the document's own picture is ready, and
// for good when it cannot be had. `onPageCount` hears a PDF's page count.
export function DocumentThumbnail({ document, onPageCount }: { document: DocumentEntry; onPageCount: (pages: number) => void }) {
  const { id, kind } = document;
  const [thumbnail, setThumbnail] = useState<Thumbnail>(NONE);
  const pageCount = useRef(onPageCount);
  pageCount.current = onPageCount;

  useEffect(() => {
    let wanted = true;
    setThumbnail(NONE);
    pageCount.current(0);
    void (async () => {
      const answer = await getDocumentBytes(id);
      if (!wanted || answer === null || typeof answer !== 'string') return;
      if (kind === 'image') {
        setThumbnail({ kind: 'image', source: answer });
        return;
      }
      try {
        const drawn = await drawFirstPage(answer, (pages) => wanted && pageCount.current(pages), () => wanted);
        if (wanted && drawn !== null) setThumbnail(drawn);
      } catch {
        // An unreadable or undrawable PDF keeps the placeholder.
      }
    })();
    return () => {
      wanted = false;
    };
  }, [id, kind]);

  if (thumbnail.kind === 'image') {
    return (
      <img
        data-thumbnail="image"
        src={thumbnail.source}
        alt=""
        onError={() => setThumbnail(NONE)}
        style={{ position: 'absolute', inset: 0, width: '100%', height: '100%', objectFit: 'cover' }}
      />
    );
  }
  if (thumbnail.kind === 'pdf') {
    return <CanvasView canvas={thumbnail.canvas} cssWidth={thumbnail.cssWidth} cssHeight={thumbnail.cssHeight} />;
  }
  return kind === 'image' ? <ImagePlaceholder id={id} /> : <PdfPlaceholder />;
}

// Shows a canvas that was drawn outside React.
function CanvasView({ canvas, cssWidth, cssHeight }: { canvas: HTMLCanvasElement; cssWidth: number; cssHeight: number }) {
  const holder = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const node = holder.current;
    if (!node) return;
    canvas.style.width = `${cssWidth}px`;
    canvas.style.height = `${cssHeight}px`;
    canvas.style.display = 'block';
    canvas.dataset.thumbnail = 'pdf';
    node.appendChild(canvas);
    return () => {
      if (canvas.parentNode === node) node.removeChild(canvas);
    };
  }, [canvas, cssWidth, cssHeight]);
  return <div ref={holder} style={{ boxShadow: themeVars.shadowSoft, background: '#FFFFFF', lineHeight: 0 }} />;
}

const PLACEHOLDER_SIZE = { width: 72, height: 92 } as const;

function ImagePlaceholder({ id }: { id: number }) {
  const [from, to] = PLACEHOLDER_PAIRS[placeholderPairIndex(id)]!;
  return (
    <div
      data-placeholder="image"
      style={{ ...PLACEHOLDER_SIZE, borderRadius: 8, background: `linear-gradient(135deg, ${from}, ${to})` }}
    />
  );
}

// A raised sheet with grey lines standing for text.
const SHEET_LINES = [90, 60, 75, 50, 65, 80];

function PdfPlaceholder() {
  return (
    <div
      data-placeholder="pdf"
      style={{
        ...PLACEHOLDER_SIZE,
        borderRadius: 4,
        border: `1px solid ${themeVars.border}`,
        background: themeVars.raised,
        boxShadow: themeVars.shadowSoft,
        padding: '14px 10px',
        display: 'flex',
        flexDirection: 'column',
        gap: 7,
      }}
    >
      {SHEET_LINES.map((width, index) => (
        <div key={index} style={{ width: `${width}%`, height: 3, borderRadius: 2, background: themeVars.borderStrong }} />
      ))}
    </div>
  );
}
