// Asks which context a cloud instruction should take: the selection, a screenshot, a PDF or none.
import { resolveCloudAsk } from '../../bridge/commands';
import type { CloudAskChoice, FlowbarCloudAsk } from '../../bridge/types';
import { useBarTexts } from '../../texts/bar_texts';
import { useCardShell, useEscapeAction, useReportHeight, type CardProps } from '../card_context';
import { CardColumn, CardHeader, ChoiceButton, FONT, TextButton } from '../pieces';
import { cloudAskHeight } from './cloud_ask_height';

export function CloudAskCard({ payload, opening, visible, close }: CardProps<FlowbarCloudAsk>) {
  const texts = useBarTexts();
  const words = texts.overlay;
  const { accent } = useCardShell();
  useReportHeight(opening, cloudAskHeight(payload.instruction));
  useEscapeAction(visible, close);

  const choices: [CloudAskChoice, string][] = [
    ['selection', words.cloudAskSelection],
    ['screenshot', words.cloudAskScreenshot],
    ['pdf', words.cloudAskPdf],
    ['just_answer', words.cloudAskJustAnswer],
  ];
  return (
    <CardColumn>
      <CardHeader orb label={words.cloudAskHeading} colour={accent.bright} glow={accent.glow} />
      <div
        style={{
          fontSize: FONT.body,
          lineHeight: 1.4,
          display: '-webkit-box',
          WebkitLineClamp: 3,
          WebkitBoxOrient: 'vertical',
          overflow: 'hidden',
          flexShrink: 0,
        }}
      >
        {`\u201C${payload.instruction}\u201D`}
      </div>
      <div style={{ display: 'flex', flexDirection: 'column', gap: 6, flexShrink: 0 }}>
        {choices.map(([choice, label]) => (
          <ChoiceButton
            key={choice}
            accent={accent}
            onClick={() => {
              void resolveCloudAsk(payload.instruction, choice);
              close();
            }}
          >
            {label}
          </ChoiceButton>
        ))}
      </div>
      <div style={{ display: 'flex', justifyContent: 'flex-end', marginTop: 'auto' }}>
        <TextButton onClick={close}>{texts.cloudErrors.dismiss}</TextButton>
      </div>
    </CardColumn>
  );
}
