import { describe, expect, it } from 'vitest';
import { APP_NAMES, appDisplayName } from './app_names';

describe('appDisplayName', () => {
  it.each([
    ['com.nuvra.nuvra.dev', 'Nuvra'],
    ['com.apple.MobileSMS', 'Messages'],
    ['Code.exe', 'VS Code'],
    ['WINWORD.EXE', 'Word'],
    ['ms-teams.exe', 'Teams'],
    ['WindowsTerminal.exe', 'Terminal'],
    ['firefox-esr', 'Firefox'],
    ['gnome-terminal-', 'Terminal'],
    ['org.gnome.Nautilus', 'Files'],
    ['soffice.bin', 'LibreOffice'],
    ['Discord', 'Discord'],
    ['telegram-deskto', 'Telegram'],
    ['nuvra-app', 'Nuvra'],
  ])('shows %s as %s', (reported, shown) => {
    expect(appDisplayName(reported)).toBe(shown);
  });

  it('shows an unknown application as reported', () => {
    expect(appDisplayName('MyTool.exe')).toBe('MyTool.exe');
    expect(appDisplayName('')).toBe('');
  });

  it('matches a mixed-case bundle identifier only as written', () => {
    expect(appDisplayName('com.apple.mobilesms')).toBe('com.apple.mobilesms');
  });

  it('does not answer the names an object inherits', () => {
    expect(appDisplayName('constructor')).toBe('constructor');
    expect(appDisplayName('__proto__')).toBe('__proto__');
  });

  it('writes every Windows program name in lower case, so that every case Windows reports matches', () => {
    const windowsNames = [...APP_NAMES.keys()].filter((name) => name.endsWith('.exe'));
    expect(windowsNames).toHaveLength(20);
    for (const name of windowsNames) expect(name).toBe(name.toLowerCase());
    expect(APP_NAMES.size).toBe(130);
  });
});
