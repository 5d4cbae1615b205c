// @vitest-environment jsdom
import { act, StrictMode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { english } from './english';
import { LanguageProvider, PlatformProvider, useLanguage, usePlatform, useTexts } from './providers';
import { spanish } from './spanish';
import type { Texts, WindowTexts } from './texts';

const bridge = vi.hoisted(() => ({ getLanguage: vi.fn(), platform: vi.fn() }));
vi.mock('../bridge/commands', () => bridge);

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

interface Pending<T> {
  promise: Promise<T>;
  resolve: (value: T) => void;
  reject: (reason: unknown) => void;
}

function pending<T>(): Pending<T> {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

const seen: Texts[] = [];

function Probe() {
  const texts = useTexts();
  seen.push(texts);
  return (
    <p>
      {useLanguage()}|{usePlatform()}|{texts.home.holdFnAndSpeak}|{texts.overlay.pullUpSearch('Right ⌥')}
    </p>
  );
}

// The window's sections: the Spanish ones arrive when the test hands them over.
let spanishSections: Pending<Texts>;
const fetchSpanish = vi.fn(() => spanishSections.promise);
const WINDOW_TEXTS: WindowTexts<Texts> = { english, spanish: fetchSpanish };

// The page as the entry scripts mount it: strict mode at the root, so effects run twice on mount.
function page() {
  return (
    <StrictMode>
      <LanguageProvider texts={WINDOW_TEXTS}>
        <PlatformProvider>
          <Probe />
          <Probe />
        </PlatformProvider>
      </LanguageProvider>
    </StrictMode>
  );
}

let container: HTMLDivElement;
let root: Root;
let language: Pending<string>;
let platform: Pending<string>;

beforeEach(() => {
  seen.length = 0;
  language = pending();
  platform = pending();
  spanishSections = pending();
  fetchSpanish.mockClear();
  bridge.getLanguage.mockReset().mockReturnValue(language.promise);
  bridge.platform.mockReset().mockReturnValue(platform.promise);
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

const shown = () => container.querySelector('p')?.textContent;

describe('the language and platform providers', () => {
  it('start in English with the Mac key names and ask the core once each', async () => {
    await act(async () => root.render(page()));
    expect(shown()).toBe('english|macos|Hold fn and speak.|Search: Right ⌥');
    // Strict mode runs the effects twice; the core is still asked only once.
    expect(bridge.getLanguage).toHaveBeenCalledTimes(1);
    expect(bridge.platform).toHaveBeenCalledTimes(1);
  });

  it('switch to the answered language once its sections have arrived, and rewrite key names on Windows', async () => {
    await act(async () => root.render(page()));
    await act(async () => language.resolve('spanish'));
    expect(shown()).toBe('english|macos|Hold fn and speak.|Search: Right ⌥');
    await act(async () => spanishSections.resolve(spanish));
    expect(shown()).toBe('spanish|macos|Mantén presionada Fn y habla.|Búsqueda: Right ⌥');
    expect(fetchSpanish).toHaveBeenCalledTimes(1);
    await act(async () => platform.resolve('windows'));
    expect(shown()).toBe('spanish|windows|Mantén presionada Ctrl izquierdo y habla.|Búsqueda: Right Ctrl');
    expect(bridge.getLanguage).toHaveBeenCalledTimes(1);
  });

  it('share one rewritten dictionary between every reader of the page', async () => {
    await act(async () => root.render(page()));
    await act(async () => {
      language.resolve('english');
      platform.resolve('windows');
    });
    expect(shown()).toBe('english|windows|Hold Left Ctrl and speak.|Search: Right Ctrl');
    const last = seen.slice(-2);
    expect(last[0]).toBe(last[1]);
    await act(async () => root.render(page()));
    expect(seen[seen.length - 1]).toBe(last[0]);
  });

  it('fetch no Spanish sections for an English page, and stay in English when they cannot be fetched', async () => {
    await act(async () => root.render(page()));
    await act(async () => language.resolve('english'));
    expect(fetchSpanish).not.toHaveBeenCalled();

    act(() => root.unmount());
    root = createRoot(container);
    bridge.getLanguage.mockReturnValue(Promise.resolve('spanish'));
    await act(async () => root.render(page()));
    await act(async () => spanishSections.reject(new Error('no script')));
    expect(fetchSpanish).toHaveBeenCalledTimes(1);
    expect(shown()).toBe('english|macos|Hold fn and speak.|Search: Right ⌥');
  });

  it('keep the defaults when the bridge fails or answers something unknown', async () => {
    await act(async () => root.render(page()));
    await act(async () => {
      language.resolve('klingon');
      platform.reject(new Error('no core'));
    });
    expect(shown()).toBe('english|macos|Hold fn and speak.|Search: Right ⌥');
  });

  it('drop answers that arrive after the page has gone', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    await act(async () => root.render(page()));
    act(() => root.unmount());
    await act(async () => {
      language.resolve('spanish');
      platform.resolve('windows');
    });
    expect(errors).not.toHaveBeenCalled();
    errors.mockRestore();

    // A page shown again asks afresh and starts from the defaults.
    root = createRoot(container);
    bridge.getLanguage.mockReturnValue(new Promise(() => {}));
    bridge.platform.mockReturnValue(new Promise(() => {}));
    await act(async () => root.render(page()));
    expect(shown()).toBe('english|macos|Hold fn and speak.|Search: Right ⌥');
    expect(bridge.getLanguage).toHaveBeenCalledTimes(2);
  });
});
