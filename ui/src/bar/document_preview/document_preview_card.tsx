// One of the user's reference documents, large: a PDF drawn page by page with a selectable text layer
// and find, or an image as it is; both with zoom. The PDF renderer is loaded only when a PDF is shown.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type CSSProperties, type KeyboardEvent as ReactKeyboardEvent, type ReactNode } from 'react';

import { focusDocumentPreview, getDocumentBytes, unfocusDocumentPreview } from '../../bridge/commands';
import type { FlowbarDocumentPreview } from '../../bridge/types';
import { Icon, type IconName } from '../../design/icons';
import { tokenColors, tokenFonts, tokenSurfaces } from '../../design/tokens';
import { bytesFromBase64, loadPdfRenderer, openPdf, type PDFDocumentProxy, type PageViewport } from '../../shared/pdf_renderer';
import { useBarTexts } from '../../texts/bar_texts';
import { useCardShell, useEscapeAction, useReportHeight, type CardProps } from '../card_context';
import type { Size } from '../layout';
import { CardColumn, CardHeader, FONT } from '../pieces';
import { fittedSize, keepNaturalSize, naturalSizeFor, previewSize, screenRoom } from './document_preview_height';
import {
  LEAST_ZOOM,
  MOST_ZOOM,
  findMatches,
  highlightBox,
  scrollKeepingPoint,
  stepMatch,
  steppedZoom,
  wheelZoom,
  type TextItem,
} from './find';

// Drawing waits this long after the last change, so a burst of wheel steps draws once.
const DRAW_DELAY_MS = 90;
const MOST_RENDER_SCALE = 4;
export const TEXT_LAYER_CLASS = 'koviTextLayer';

type PageText = (TextItem[] | undefined)[];

function isField(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || target.tagName === 'INPUT' || target.tagName === 'TEXTAREA' || target.tagName === 'SELECT';
}

export function DocumentPreviewCard({ payload, opening, visible, close }: CardProps<FlowbarDocumentPreview>) {
  const words = useBarTexts().overlay;
  const { accent } = useCardShell();
  const isPdf = payload.kind === 'pdf';

  const [bytes, setBytes] = useState<string | null>(null);
  const [page, setPage] = useState(1);
  const [pageCount, setPageCount] = useState(1);
  const [zoom, setZoom] = useState(1);
  const [natural, setNatural] = useState<Size | null>(() => naturalSizeFor(payload.id));
  const [body, setBody] = useState<Size>({ width: 0, height: 0 });
  const [pdfDocument, setPdfDocument] = useState<PDFDocumentProxy | null>(null);
  const [textViewport, setTextViewport] = useState<PageViewport | null>(null);
  const [findOpen, setFindOpen] = useState(false);
  const [query, setQuery] = useState('');
  const [pageText, setPageText] = useState<PageText | null>(null);
  const [extracting, setExtracting] = useState(false);
  const [currentMatch, setCurrentMatch] = useState(0);
  const focusTaken = useRef(false);

  const bodyRef = useRef<HTMLDivElement | null>(null);
  const canvasRef = useRef<HTMLCanvasElement | null>(null);
  const textLayerRef = useRef<HTMLDivElement | null>(null);
  const highlightRef = useRef<HTMLDivElement | null>(null);
  const findFieldRef = useRef<HTMLInputElement | null>(null);

  const size = previewSize(pageCount, natural, screenRoom());
  useReportHeight(opening, size.height);

  const fitted = useMemo(() => fittedSize(natural, body), [natural, body]);

  useEffect(() => {
    if (natural) keepNaturalSize(payload.id, natural);
  }, [natural, payload.id]);

  // --- Loading: the bytes of this opening; a late answer of an older opening never reaches here,
  // since every opening is a new card. ---
  // Asked once per opening; strict mode's second run of the effect reuses the request.
  const bytesRequest = useRef<Promise<string | null> | null>(null);
  useEffect(() => {
    let current = true;
    let opened: PDFDocumentProxy | null = null;
    bytesRequest.current ??= getDocumentBytes(payload.id);
    void bytesRequest.current.then(async (answer) => {
      if (!current || answer === null) return;
      setBytes(answer);
      if (payload.kind === 'image') {
        const picture = new Image();
        picture.onload = () => {
          if (current && picture.naturalWidth > 0 && picture.naturalHeight > 0) {
            setNatural({ width: picture.naturalWidth, height: picture.naturalHeight });
          }
        };
        picture.src = answer;
        return;
      }
      const data = bytesFromBase64(answer);
      if (!data) return;
      try {
        const pdf = await openPdf(data);
        if (!current) {
          void pdf.destroy();
          return;
        }
        opened = pdf;
        const first = await pdf.getPage(1);
        if (!current) return;
        const viewport = first.getViewport({ scale: 1 });
        setPdfDocument(pdf);
        setPageCount(pdf.numPages);
        setNatural({ width: viewport.width, height: viewport.height });
      } catch {
        // A document the renderer cannot open stays "Loading…".
      }
    });
    return () => {
      current = false;
      if (opened) void opened.destroy();
    };
  }, [payload.id, payload.kind]);

  // --- Fitting: the body's size is observed. ---
  useLayoutEffect(() => {
    const element = bodyRef.current;
    if (!element) return undefined;
    // The outer size, scroll bars included: a zoom that brings scroll bars in leaves the fit alone.
    const measure = () => {
      const next = { width: element.offsetWidth, height: element.offsetHeight };
      setBody((previous) => (previous.width === next.width && previous.height === next.height ? previous : next));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  // --- Drawing the shown page, once the changes have settled. ---
  useEffect(() => {
    if (!pdfDocument || !fitted) return undefined;
    let cancelled = false;
    let task: { cancel: () => void } | null = null;
    const timer = setTimeout(() => {
      void (async () => {
        try {
          const pdfPage = await pdfDocument.getPage(page);
          const canvas = canvasRef.current;
          if (cancelled || !canvas) return;
          const cssWidth = fitted.width * zoom;
          const onScreenScale = cssWidth / pdfPage.getViewport({ scale: 1 }).width;
          const renderScale = Math.min(MOST_RENDER_SCALE, 2 * onScreenScale);
          const viewport = pdfPage.getViewport({ scale: renderScale });
          const drawing = document.createElement('canvas');
          drawing.width = Math.max(1, Math.floor(viewport.width));
          drawing.height = Math.max(1, Math.floor(viewport.height));
          const render = pdfPage.render({ canvas: drawing, viewport });
          task = render;
          await render.promise;
          if (cancelled) return;
          // Drawn aside and copied in one step, so the old page stays up until the new one is ready.
          canvas.width = drawing.width;
          canvas.height = drawing.height;
          canvas.getContext('2d')?.drawImage(drawing, 0, 0);
          canvas.dataset.drawnPage = String(page);
          setTextViewport(pdfPage.getViewport({ scale: onScreenScale }));
        } catch {
          // A cancelled or failed draw leaves the previous picture.
        }
      })();
    }, DRAW_DELAY_MS);
    return () => {
      cancelled = true;
      clearTimeout(timer);
      task?.cancel();
    };
  }, [pdfDocument, page, zoom, fitted]);

  // --- The text layer of the shown page, for selecting text. ---
  useEffect(() => {
    const container = textLayerRef.current;
    if (!container) return undefined;
    container.replaceChildren();
    if (!pdfDocument || !textViewport) return undefined;
    let cancelled = false;
    let layer: { cancel: () => void } | null = null;
    void (async () => {
      try {
        const { TextLayer } = await loadPdfRenderer();
        const pdfPage = await pdfDocument.getPage(page);
        if (cancelled) return;
        container.style.setProperty('--total-scale-factor', String(textViewport.scale));
        const built = new TextLayer({ textContentSource: pdfPage.streamTextContent(), container, viewport: textViewport });
        layer = built;
        await built.render();
      } catch {
        if (!cancelled) container.replaceChildren();
      }
    })();
    return () => {
      cancelled = true;
      layer?.cancel();
    };
  }, [pdfDocument, page, textViewport]);

  // --- Find: page text is read once per opening of the bar, page by page. ---
  const pageTextHeld = useRef<PageText | null>(null);
  useEffect(() => {
    if (!findOpen || !pdfDocument || pageTextHeld.current !== null) return undefined;
    let stopped = false;
    let finished = false;
    setExtracting(true);
    void (async () => {
      const held: PageText = [];
      try {
        for (let number = 1; number <= pdfDocument.numPages; number += 1) {
          const pdfPage = await pdfDocument.getPage(number);
          const content = await pdfPage.getTextContent();
          if (stopped) return;
          const items: TextItem[] = [];
          for (const item of content.items) {
            if (!('str' in item) || item.str === '') continue;
            items.push({ string: item.str, x: item.transform[4] as number, y: item.transform[5] as number, width: item.width, height: item.height });
          }
          held[number - 1] = items;
          const copy = [...held];
          pageTextHeld.current = copy;
          setPageText(copy);
        }
      } catch {
        // The matches found so far stay.
      }
      finished = true;
      if (!stopped) setExtracting(false);
    })();
    return () => {
      stopped = true;
      if (!finished) {
        // Stopped part-way: the next opening of the bar reads every page again.
        pageTextHeld.current = null;
        setPageText(null);
        setExtracting(false);
      }
    };
  }, [findOpen, pdfDocument]);

  const matches = useMemo(() => findMatches(query, pageText), [query, pageText]);
  const current = currentMatch < matches.length ? currentMatch : 0;
  useEffect(() => {
    if (currentMatch >= matches.length && currentMatch !== 0) setCurrentMatch(0);
  }, [currentMatch, matches.length]);

  const match = matches[current];
  const matchPage = match?.page;
  useEffect(() => {
    if (matchPage !== undefined) setPage(matchPage);
  }, [matchPage, current, matches]);

  const highlight = match && match.page === page && textViewport ? highlightBox(match, (x, y) => textViewport.convertToViewportPoint(x, y)) : null;
  useEffect(() => {
    highlightRef.current?.scrollIntoView({ block: 'nearest', inline: 'nearest', behavior: 'smooth' });
  }, [current, matches, page, textViewport]);

  const step = useCallback((direction: 1 | -1) => {
    setCurrentMatch((index) => (matches.length === 0 ? index : stepMatch(index < matches.length ? index : 0, direction, matches.length)));
  }, [matches.length]);

  const openFind = useCallback(() => {
    setFindOpen(true);
    // The field exists after the render that opens the bar.
    requestAnimationFrame(() => findFieldRef.current?.focus());
  }, []);
  const closeFind = useCallback(() => setFindOpen(false), []);

  // --- Paging and find keys, while the card is shown. ---
  const latest = useRef({ isPdf, pdfDocument, pageCount, openFind });
  latest.current = { isPdf, pdfDocument, pageCount, openFind };
  useEffect(() => {
    if (!visible) return undefined;
    const onKey = (event: KeyboardEvent) => {
      const now = latest.current;
      if (!now.isPdf) return;
      if ((event.ctrlKey || event.metaKey) && (event.key === 'f' || event.key === 'F')) {
        event.preventDefault();
        now.openFind();
        return;
      }
      if (isField(event.target) || now.pageCount <= 1) return;
      if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
        event.preventDefault();
        const direction = event.key === 'ArrowLeft' ? -1 : 1;
        setPage((shown) => Math.min(now.pageCount, Math.max(1, shown + direction)));
      }
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [visible]);

  // --- Ctrl+wheel zoom around the pointer. ---
  const zoomState = useRef({ zoom, fitted });
  zoomState.current = { zoom, fitted };
  const pendingScroll = useRef<{ x: number; y: number } | null>(null);
  useEffect(() => {
    const element = bodyRef.current;
    if (!element) return undefined;
    const onWheel = (event: WheelEvent) => {
      if (!event.ctrlKey) return;
      event.preventDefault();
      const { zoom: shown, fitted: box } = zoomState.current;
      if (!box) return;
      const next = wheelZoom(shown, event.deltaY);
      if (next === shown) return;
      const bounds = element.getBoundingClientRect();
      const pointer = { x: event.clientX - bounds.left, y: event.clientY - bounds.top };
      pendingScroll.current = scrollKeepingPoint(pointer, { x: element.scrollLeft, y: element.scrollTop }, box, shown, next);
      zoomState.current = { zoom: next, fitted: box };
      setZoom(next);
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => element.removeEventListener('wheel', onWheel);
  }, []);
  useLayoutEffect(() => {
    const target = pendingScroll.current;
    const element = bodyRef.current;
    if (!target || !element) return;
    pendingScroll.current = null;
    element.scrollLeft = target.x;
    element.scrollTop = target.y;
  }, [zoom]);

  // --- Closing. ---
  const closePreview = useCallback(() => {
    close();
    if (focusTaken.current) void unfocusDocumentPreview();
  }, [close]);
  useEscapeAction(visible, () => {
    if (findOpen) closeFind();
    else closePreview();
  });

  const takeFocus = () => {
    if (focusTaken.current) return;
    focusTaken.current = true;
    void focusDocumentPreview();
  };

  // Escape is left to the shell's routing, which closes the find bar before the card: the core's
  // keyboard hook reports every Escape, so a field acting on the key too would close both at once.
  const onFindKey = (event: ReactKeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      step(event.shiftKey ? -1 : 1);
    }
  };

  const ready = bytes !== null && fitted !== null;
  const shownWidth = fitted ? fitted.width * zoom : 0;
  const shownHeight = fitted ? fitted.height * zoom : 0;
  const status = extracting && matches.length === 0
    ? words.documentFindExtracting
    : query.trim() !== ''
      ? matches.length === 0
        ? words.documentFindNoResults
        : words.documentFindCount(current + 1, matches.length)
      : '';
  const paging = isPdf && pageCount > 1;
  // The icon-only buttons are named by where they lead: the page ("Page 2 of 5") or the match ("2 of 3").
  const matchLabel = (direction: 1 | -1) =>
    matches.length === 0 ? words.documentFindNoResults : words.documentFindCount(stepMatch(current, direction, matches.length) + 1, matches.length);

  return (
    <div data-document-preview="" onMouseDownCapture={takeFocus} style={{ display: 'flex', flexDirection: 'column', flex: 1, minHeight: 0 }}>
      <CardColumn>
        <CardHeader icon="file" label={payload.name} colour={accent.bright} onClose={closePreview} closeLabel={words.close} />
        {isPdf && findOpen && (
          <div style={{ display: 'flex', alignItems: 'center', gap: 6, flexShrink: 0 }}>
            <input
              ref={findFieldRef}
              type="text"
              value={query}
              placeholder={words.documentFindPlaceholder}
              aria-label={words.documentFindPlaceholder}
              onChange={(event) => setQuery(event.target.value)}
              onKeyDown={onFindKey}
              style={{
                flex: 1,
                minWidth: 0,
                height: 26,
                background: tokenSurfaces.raised,
                border: 'none',
                borderRadius: 6,
                padding: '0 8px',
                fontSize: FONT.body,
                fontFamily: tokenFonts.apple,
                color: tokenColors.pillText,
                outline: 'none',
                userSelect: 'text',
              }}
            />
            <span data-find-status="" style={{ fontSize: 14, color: tokenColors.pillTextMuted, fontVariantNumeric: 'tabular-nums', whiteSpace: 'nowrap' }}>
              {status}
            </span>
            <SmallButton
              icon="chevronUp"
              action="previous-match"
              label={matchLabel(-1)}
              disabled={matches.length === 0}
              onClick={() => step(-1)}
            />
            <SmallButton
              icon="chevronDown"
              action="next-match"
              label={matchLabel(1)}
              disabled={matches.length === 0}
              onClick={() => step(1)}
            />
            <SmallButton icon="close" action="close-find" label={words.close} onClick={closeFind} />
          </div>
        )}
        <div
          ref={bodyRef}
          data-preview-body=""
          style={{ flex: 1, minHeight: 0, overflow: 'auto', borderRadius: 10, background: tokenSurfaces.raised, position: 'relative' }}
        >
          {!ready ? (
            <div style={{ padding: 12, fontSize: 15, color: tokenColors.pillTextMuted }}>{words.documentPreviewLoading}</div>
          ) : (
            <div style={{ display: 'flex', minWidth: '100%', minHeight: '100%', width: 'max-content' }}>
              {isPdf ? (
                <div data-pdf-page={page} style={{ position: 'relative', margin: 'auto', width: shownWidth, height: shownHeight, flexShrink: 0 }}>
                  <canvas ref={canvasRef} style={{ position: 'absolute', left: 0, top: 0, width: shownWidth, height: shownHeight, borderRadius: 6, background: '#FFFFFF' }} />
                  <div ref={textLayerRef} className={TEXT_LAYER_CLASS} />
                  {highlight && (
                    <div
                      ref={highlightRef}
                      data-find-highlight=""
                      style={{
                        position: 'absolute',
                        left: highlight.left,
                        top: highlight.top,
                        width: highlight.width,
                        height: highlight.height,
                        background: 'rgba(255, 210, 60, 0.45)',
                        border: '1.5px solid rgba(230, 170, 20, 0.9)',
                        borderRadius: 2,
                        pointerEvents: 'none',
                        boxSizing: 'border-box',
                      }}
                    />
                  )}
                </div>
              ) : (
                <img
                  src={bytes}
                  alt={payload.name}
                  draggable={false}
                  style={{ margin: 'auto', width: shownWidth, height: shownHeight, borderRadius: 6, flexShrink: 0, display: 'block' }}
                />
              )}
            </div>
          )}
        </div>
        {(pageCount > 1 || bytes !== null) && (
          <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 8, flexShrink: 0 }}>
            <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
              {paging && (
                <>
                  <SmallButton
                    icon="undo"
                    iconSize={11}
                    action="previous-page"
                    label={words.documentPage(Math.max(1, page - 1), pageCount)}
                    disabled={page <= 1}
                    onClick={() => setPage((shown) => Math.max(1, shown - 1))}
                  />
                  <span data-page-label="" style={{ fontSize: 14, color: tokenColors.pillTextMuted, fontVariantNumeric: 'tabular-nums' }}>
                    {words.documentPage(page, pageCount)}
                  </span>
                  <SmallButton
                    icon="redo"
                    iconSize={11}
                    action="next-page"
                    label={words.documentPage(Math.min(pageCount, page + 1), pageCount)}
                    disabled={page >= pageCount}
                    onClick={() => setPage((shown) => Math.min(pageCount, shown + 1))}
                  />
                </>
              )}
            </div>
            <div style={{ display: 'flex', alignItems: 'center', gap: 6 }}>
              {isPdf && !findOpen && <SmallButton icon="search" iconSize={11} action="find" label={words.documentFindPlaceholder} onClick={openFind} />}
              <SmallButton action="zoom-out" disabled={zoom <= LEAST_ZOOM} onClick={() => setZoom((shown) => steppedZoom(shown, -1))}>
                −
              </SmallButton>
              <SmallButton action="zoom-in" disabled={zoom >= MOST_ZOOM} onClick={() => setZoom((shown) => steppedZoom(shown, 1))}>
                +
              </SmallButton>
            </div>
          </div>
        )}
      </CardColumn>
    </div>
  );
}

function SmallButton({
  icon,
  iconSize = 13,
  action,
  label,
  disabled = false,
  onClick,
  children,
}: {
  icon?: IconName;
  iconSize?: number;
  // What the button does, for tests and tools; the glyph is what the user sees.
  action: string;
  label?: string;
  disabled?: boolean;
  onClick: () => void;
  children?: ReactNode;
}) {
  const look: CSSProperties = {
    width: 22,
    height: 22,
    flexShrink: 0,
    borderRadius: 6,
    border: 'none',
    padding: 0,
    background: tokenSurfaces.raised,
    color: tokenColors.pillTextMuted,
    fontSize: 13,
    fontFamily: tokenFonts.apple,
    display: 'inline-flex',
    alignItems: 'center',
    justifyContent: 'center',
    opacity: disabled ? 0.4 : 1,
    cursor: disabled ? 'default' : 'pointer',
  };
  return (
    <button type="button" data-action={action} title={label} aria-label={label} disabled={disabled} onClick={onClick} style={look}>
      {icon ? <Icon name={icon} size={iconSize} /> : children}
    </button>
  );
}
