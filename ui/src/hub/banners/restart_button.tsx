import { useTexts } from '../../texts/providers';
import { HubButton } from '../components/hub_button';

// The storage banner's restart button. The banner holds whether a restart is under way, so every
// restart button it shows turns to "Restarting…" together.
export function RestartButton({ restarting, onRestart }: { restarting: boolean; onRestart: () => void }) {
  const texts = useTexts().settings;
  return (
    <HubButton variant="accent" size="sm" disabled={restarting} onClick={onRestart}>
      {restarting ? texts.restarting : texts.restartNuvra}
    </HubButton>
  );
}
