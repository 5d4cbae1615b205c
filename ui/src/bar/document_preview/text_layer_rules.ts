// The PDF text layer: transparent, selectable text placed over the drawn page. The renderer sizes and
// stretches each span through its own custom properties, scaled by --total-scale-factor, which the
// card sets to the shown scale.
export const textLayerRules = `
.koviTextLayer {
  position: absolute; left: 0; top: 0; overflow: clip; line-height: 1; text-align: initial;
  -webkit-text-size-adjust: none; text-size-adjust: none; forced-color-adjust: none;
  transform-origin: 0 0; user-select: text; -webkit-user-select: text; z-index: 0;
  --scale-round-x: 1px; --scale-round-y: 1px;
  --min-font-size: 1;
  --text-scale-factor: calc(var(--total-scale-factor) * var(--min-font-size));
  --min-font-size-inv: calc(1 / var(--min-font-size));
}
.koviTextLayer :is(span, br) {
  color: transparent; position: absolute; white-space: pre; cursor: text; transform-origin: 0% 0%;
}
.koviTextLayer > :not(.markedContent), .koviTextLayer .markedContent span:not(.markedContent) {
  z-index: 1;
  --font-height: 0;
  font-family: sans-serif;
  font-size: calc(var(--text-scale-factor) * var(--font-height));
  --scale-x: 1;
  --rotate: 0deg;
  transform: rotate(var(--rotate)) scaleX(var(--scale-x)) scale(var(--min-font-size-inv));
}
.koviTextLayer .markedContent { display: contents; height: 0; }
.koviTextLayer br { display: none; }
.koviTextLayer ::selection { background: rgba(87, 176, 255, 0.35); }
`;
