import { themeVars } from '../theme';

export type Tone = 'tip' | 'caution' | 'success' | 'danger';

export interface ToneColors {
  soft: string;
  softBorder: string;
  deep: string;
}

export const TONES: Record<Tone, ToneColors> = {
  tip: { soft: themeVars.tipSoft, softBorder: themeVars.tipSoftBorder, deep: themeVars.tipDeep },
  caution: { soft: themeVars.cautionSoft, softBorder: themeVars.cautionSoftBorder, deep: themeVars.cautionDeep },
  success: { soft: themeVars.successSoft, softBorder: themeVars.successSoftBorder, deep: themeVars.successDeep },
  danger: { soft: themeVars.dangerSoft, softBorder: themeVars.dangerSoftBorder, deep: themeVars.dangerDeep },
};
