// The live audio level, drawn on every animation frame from the latest levels, which it reads from a
// reference: a new level list never re-renders the page.
import { useEffect, useRef, type RefObject } from 'react';

const POINTS = 28;
const HEIGHT = 28;

// The upper outline's points for levels 0 to 1, oldest first: the newest level stands at the left edge,
// a shorter list repeats, and a slow ripple keeps a floor under silence.
export function waveformPoints(levels: readonly number[], width: number, height: number, nowMs: number): [number, number][] {
  const mid = height / 2;
  const amplitude = height / 2 - 2;
  const n = Math.max(1, levels.length);
  const points: [number, number][] = [];
  for (let i = 0; i < POINTS; i++) {
    const x = (i / (POINTS - 1)) * width;
    const level = levels[n - 1 - (i % n)] ?? 0;
    const floor = 0.1 + 0.05 * Math.abs(Math.sin(nowMs / 280 + 0.6 * i));
    points.push([x, mid - Math.max(floor, level) * amplitude]);
  }
  return points;
}

function traceThrough(context: CanvasRenderingContext2D, points: [number, number][]): void {
  for (let j = 0; j < points.length - 1; j++) {
    const [x, y] = points[j]!;
    const [nx, ny] = points[j + 1]!;
    context.quadraticCurveTo(x, y, (x + nx) / 2, (y + ny) / 2);
  }
  const [lx, ly] = points[points.length - 1]!;
  context.lineTo(lx, ly);
}

function withAlpha(colour: string, alpha: number): string {
  const hex = /^#([0-9a-f]{6})$/i.exec(colour)?.[1];
  if (!hex) return colour;
  const channel = (k: number) => parseInt(hex.slice(k, k + 2), 16);
  return `rgba(${channel(0)},${channel(2)},${channel(4)},${alpha})`;
}

export function WaveformCanvas({ levels, colour }: { levels: RefObject<number[]>; colour: string }) {
  const canvas = useRef<HTMLCanvasElement>(null);

  useEffect(() => {
    let frame = 0;
    const draw = () => {
      frame = requestAnimationFrame(draw);
      const element = canvas.current;
      const context = element?.getContext('2d');
      if (!element || !context) return;
      const ratio = window.devicePixelRatio || 1;
      const width = element.clientWidth;
      const backingWidth = Math.round(width * ratio);
      const backingHeight = Math.round(HEIGHT * ratio);
      if (element.width !== backingWidth || element.height !== backingHeight) {
        element.width = backingWidth;
        element.height = backingHeight;
      }
      context.setTransform(ratio, 0, 0, ratio, 0, 0);
      context.clearRect(0, 0, width, HEIGHT);
      const upper = waveformPoints(levels.current ?? [], width, HEIGHT, performance.now());
      const lower = upper.map(([x, y]): [number, number] => [x, HEIGHT - y]).reverse();
      context.beginPath();
      context.moveTo(upper[0]![0], upper[0]![1]);
      traceThrough(context, upper);
      context.lineTo(lower[0]![0], lower[0]![1]);
      traceThrough(context, lower);
      context.closePath();
      context.fillStyle = withAlpha(colour, 0.22);
      context.fill();
      context.lineWidth = 1.6;
      context.lineJoin = 'round';
      context.strokeStyle = colour;
      context.stroke();
    };
    frame = requestAnimationFrame(draw);
    return () => cancelAnimationFrame(frame);
  }, [levels, colour]);

  return <canvas ref={canvas} data-waveform="" style={{ flex: 1, minWidth: 0, height: HEIGHT, display: 'block' }} />;
}
