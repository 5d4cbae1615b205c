// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { accentPalette } from '../design/accents';
import { barKeyframes } from './global_rules';

type Frames = Record<string, Record<string, string>>;

// Keyframe rules by name, each as its frames' selectors and declarations, read the way the page's
// style sheet parses them.
function keyframesOf(rules: CSSRuleList): Frames {
  const frames: Frames = {};
  for (const rule of rules) {
    if (rule.type !== CSSRule.KEYFRAMES_RULE) continue;
    const keyframes = rule as CSSKeyframesRule;
    frames[keyframes.name] = Object.fromEntries(
      [...keyframes.cssRules].map((frame) => [(frame as CSSKeyframeRule).keyText, (frame as CSSKeyframeRule).style.cssText]),
    );
  }
  return frames;
}

function parse(cssText: string) {
  const style = document.createElement('style');
  style.textContent = cssText;
  document.head.appendChild(style);
  const rules = style.sheet!.cssRules;
  const media = [...rules].filter((rule) => rule.type === CSSRule.MEDIA_RULE) as CSSMediaRule[];
  return { rules: [...rules], animated: keyframesOf(rules), media };
}

describe('barKeyframes', () => {
  const bright = accentPalette.cobalt.bright;
  const { rules, animated, media } = parse(barKeyframes(accentPalette.cobalt));

  it('pulse the card border between the accent at 45 % opacity and the accent', () => {
    expect(animated.cardBorderPulse).toEqual({
      '0%,100%': `border-color: ${bright}73;`,
      '50%': `border-color: ${bright};`,
    });
  });

  it('hold still frames under reduced motion, declared after the animated ones so that they win', () => {
    expect(media).toHaveLength(1);
    const reduced = media[0]!;
    expect(reduced.media.mediaText).toBe('(prefers-reduced-motion: reduce)');
    expect(rules.indexOf(reduced)).toBe(rules.length - 1);
    expect(keyframesOf(reduced.cssRules)).toEqual({
      koviPulse: { '0%,100%': 'opacity: 1; transform: scale(1);' },
      orbRing: { '0%,100%': 'opacity: 0.5; transform: scale(1);' },
      cardBorderPulse: { '0%,100%': `border-color: ${bright};` },
    });
  });
});
