// The language and platform of a page. Each page asks the core once, when its providers are first
// shown, and keeps the answers for its whole life (a language change restarts the program). Until the
// answers arrive the page reads English with the Mac key names.
import { createContext, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';

import { getLanguage, platform as askPlatform } from '../bridge/commands';
import { localizeForPlatform } from './key_names';
import { TEXTS, type Language, type Texts } from './texts';

const DEFAULT_LANGUAGE: Language = 'english';
const DEFAULT_PLATFORM = 'macos';

const LanguageContext = createContext<Language>(DEFAULT_LANGUAGE);
const PlatformContext = createContext<string>(DEFAULT_PLATFORM);

function toLanguage(answer: unknown): Language {
  return answer === 'spanish' ? 'spanish' : DEFAULT_LANGUAGE;
}

function toPlatform(answer: unknown): string {
  return typeof answer === 'string' && answer !== '' ? answer : DEFAULT_PLATFORM;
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

export function LanguageProvider({ children }: { children: ReactNode }) {
  const [language, setLanguage] = useState<Language>(DEFAULT_LANGUAGE);
  useAskOnce(getLanguage, (answer) => setLanguage(toLanguage(answer)));
  return <LanguageContext.Provider value={language}>{children}</LanguageContext.Provider>;
}

export function PlatformProvider({ children }: { children: ReactNode }) {
  const [platform, setPlatform] = useState<string>(DEFAULT_PLATFORM);
  useAskOnce(askPlatform, (answer) => setPlatform(toPlatform(answer)));
  return <PlatformContext.Provider value={platform}>{children}</PlatformContext.Provider>;
}

// The interface language of the page, "english" or "spanish".
export function useLanguage(): Language {
  return useContext(LanguageContext);
}

// The platform name the core reported ("windows" on Windows); "macos" until it answers.
export function usePlatform(): string {
  return useContext(PlatformContext);
}

// One rewritten dictionary per language and platform, shared by every component of the page.
const localizedTexts = new Map<string, Texts>();

function textsFor(language: Language, platform: string): Texts {
  const key = `${language}\u0000${platform}`;
  let texts = localizedTexts.get(key);
  if (texts === undefined) {
    texts = localizeForPlatform(TEXTS[language], platform);
    localizedTexts.set(key, texts);
  }
  return texts;
}

// The dictionary of the page's language with the key names of its platform.
export function useTexts(): Texts {
  const language = useLanguage();
  const platform = usePlatform();
  return useMemo(() => textsFor(language, platform), [language, platform]);
}
