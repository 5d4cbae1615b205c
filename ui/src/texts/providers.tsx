// The language, platform and texts of a page. Each page asks the core once, when its providers are first
// shown, and keeps the answers for its whole life (a language change restarts the program). Until the
// answers arrive the page reads English with the Mac key names; an answer of Spanish takes effect once
// the window's Spanish sections have been fetched.
import { createContext, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';

import { getLanguage, platform as askPlatform } from '../bridge/commands';
import { localizeForPlatform } from './key_names';
import type { Language, Texts, WindowTexts } from './texts';

const DEFAULT_LANGUAGE: Language = 'english';
const DEFAULT_PLATFORM = 'macos';

// The page's language and its window's sections in that language; no sections outside a provider.
interface ShownTexts {
  language: Language;
  sections: object | null;
}

const LanguageContext = createContext<ShownTexts>({ language: DEFAULT_LANGUAGE, sections: null });
const PlatformContext = createContext<string>(DEFAULT_PLATFORM);

function toLanguage(answer: unknown): Language {
  return answer === 'spanish' ? 'spanish' : DEFAULT_LANGUAGE;
}

function toPlatform(answer: unknown): string {
  return typeof answer === 'string' && answer !== '' ? answer : DEFAULT_PLATFORM;
}

// The window's sections in the language. A Spanish script that fails to load rejects, which leaves the
// page in English.
async function shownIn<T extends object>(texts: WindowTexts<T>, language: Language): Promise<ShownTexts> {
  return { language, sections: language === 'spanish' ? await texts.spanish() : texts.english };
}

// Asks the core once per mounted provider and hands the answer to `apply` while the provider is still
// mounted. The request is kept in a ref so that strict mode's second run of the effect reuses it
// instead of asking again; an answer that arrives after unmount is dropped.
function useAskOnce<T>(ask: () => Promise<T>, apply: (answer: T) => void): void {
  const request = useRef<Promise<T> | null>(null);
  useEffect(() => {
    let mounted = true;
    request.current ??= ask();
    request.current.then(
      (answer) => {
        if (mounted) apply(answer);
      },
      () => {
        // The bridge answers its own fallback; a rejection leaves the default in place.
      },
    );
    return () => {
      mounted = false;
    };
    // Asked once for the life of the provider; `ask` and `apply` of later renders are not needed.
  }, []);
}

// `texts`: the sections of the window the provider wraps (BAR_TEXTS or HUB_TEXTS).
export function LanguageProvider<T extends object>({ texts, children }: { texts: WindowTexts<T>; children: ReactNode }) {
  const [shown, setShown] = useState<ShownTexts>({ language: DEFAULT_LANGUAGE, sections: texts.english });
  useAskOnce(
    () => getLanguage().then((answer) => shownIn(texts, toLanguage(answer))),
    (answer) => setShown((current) => (current.language === answer.language ? current : answer)),
  );
  return <LanguageContext.Provider value={shown}>{children}</LanguageContext.Provider>;
}

export function PlatformProvider({ children }: { children: ReactNode }) {
  const [platform, setPlatform] = useState<string>(DEFAULT_PLATFORM);
  useAskOnce(askPlatform, (answer) => setPlatform(toPlatform(answer)));
  return <PlatformContext.Provider value={platform}>{children}</PlatformContext.Provider>;
}

// The interface language of the page, "english" or "spanish".
export function useLanguage(): Language {
  return useContext(LanguageContext).language;
}

// The platform name the core reported ("windows" on Windows); "macos" until it answers.
export function usePlatform(): string {
  return useContext(PlatformContext);
}

// One rewritten copy of each window's sections per language and platform, shared by every component of
// the page.
const localizedSections = new WeakMap<object, Map<string, object>>();

function localizedFor(sections: object, platform: string): object {
  let byPlatform = localizedSections.get(sections);
  if (byPlatform === undefined) {
    byPlatform = new Map();
    localizedSections.set(sections, byPlatform);
  }
  let localized = byPlatform.get(platform);
  if (localized === undefined) {
    localized = localizeForPlatform(sections, platform);
    byPlatform.set(platform, localized);
  }
  return localized;
}

// The sections of the provider's window in the page's language with the key names of its platform. Each
// window reads them through its own typed hook: the hub through useTexts(), the bar through useBarTexts().
export function useWindowTexts<T extends object>(): T {
  const { sections } = useContext(LanguageContext);
  const platform = usePlatform();
  const localized = useMemo(() => (sections === null ? null : localizedFor(sections, platform)), [sections, platform]);
  if (localized === null) throw new Error('texts are read outside a LanguageProvider');
  return localized as T;
}

// The hub's dictionary, every section, in the page's language with the key names of its platform.
export function useTexts(): Texts {
  return useWindowTexts<Texts>();
}
