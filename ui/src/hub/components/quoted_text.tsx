import { themeVars } from '../theme';

export interface QuotedPiece {
  text: string;
  quoted: boolean;
}

// Splits a text into plain runs and runs from an opening “ to its closing ”, quotes included. An
// opening quote without its closing one leaves the rest plain.
export function splitQuoted(text: string): QuotedPiece[] {
  const pieces: QuotedPiece[] = [];
  let rest = text;
  while (rest.length > 0) {
    const open = rest.indexOf('“');
    const close = open < 0 ? -1 : rest.indexOf('”', open + 1);
    if (open < 0 || close < 0) {
      pieces.push({ text: rest, quoted: false });
      break;
    }
    if (open > 0) pieces.push({ text: rest.slice(0, open), quoted: false });
    pieces.push({ text: rest.slice(open, close + 1), quoted: true });
    rest = rest.slice(close + 1);
  }
  return pieces;
}

// Shows the spoken phrases of a text (between curly quotes) in their own colour.
export function QuotedText({ text, color = themeVars.quoteGold }: { text: string; color?: string }) {
  return (
    <>
      {splitQuoted(text).map((piece, index) =>
        piece.quoted ? (
          <span key={index} style={{ color }}>
            {piece.text}
          </span>
        ) : (
          <span key={index}>{piece.text}</span>
        ),
      )}
    </>
  );
}
