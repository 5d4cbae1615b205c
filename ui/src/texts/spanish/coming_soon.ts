import type { comingSoon as englishComingSoon } from '../english/coming_soon';

export const comingSoon: typeof englishComingSoon = {
  label: 'Próximamente',
};
