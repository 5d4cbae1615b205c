import { downloadModel, forceRedownloadModel } from '../../bridge/commands';
import type { ModelDownloadStatus, ModelKind } from '../../bridge/types';
import { useTexts } from '../../texts/providers';
import { downloadPercent, formatByteSize } from '../components/byte_size';
import { isModelMissing } from '../components/model_status';
import { BannerAction, BannerFrame, bannerColors, type BannerTone } from './banner_frame';

export interface WatchedModels {
  speech: ModelDownloadStatus | undefined;
  cleanup: ModelDownloadStatus | undefined;
}

const SPEECH: ModelKind = 'asr_small';
const CLEANUP: ModelKind = 'cleanup_half';

// Summed over the models that are downloading; null when none is.
function progressOf(models: ModelDownloadStatus[]): { done: number; total: number } | null {
  const downloading = models.filter((model) => model.downloading);
  if (downloading.length === 0) return null;
  return {
    done: downloading.reduce((sum, model) => sum + model.bytes_downloaded, 0),
    total: downloading.reduce((sum, model) => sum + model.total_bytes, 0),
  };
}

function Progress({ tone, done, total }: { tone: BannerTone; done: number; total: number }) {
  const deep = bannerColors(tone).deep;
  return (
    <div style={{ height: 4, borderRadius: 2, marginTop: 8, background: bannerColors(tone).softBorder, overflow: 'hidden' }}>
      <div
        role="progressbar"
        aria-valuenow={Math.round(downloadPercent(done, total))}
        aria-valuemin={0}
        aria-valuemax={100}
        style={{ width: `${downloadPercent(done, total)}%`, height: '100%', background: deep, transition: 'width 200ms ease' }}
      />
    </div>
  );
}

function sizes(done: number, total: number) {
  return (
    <span style={{ fontVariantNumeric: 'tabular-nums' }}>
      {formatByteSize(done)} / {formatByteSize(total)}
    </span>
  );
}

interface ModelBannerProps {
  name: string;
  models: WatchedModels;
  // Which of the two models the banner is about.
  affected: (status: ModelDownloadStatus) => boolean;
  titles: { both: string; speech: string; cleanup: string };
  texts: { both: string; speech: string; cleanup: string };
  button: string;
  act: (kind: ModelKind) => void;
}

function ModelBanner({ name, models, affected, titles, texts, button, act }: ModelBannerProps) {
  const { speech, cleanup } = models;
  if (!speech || !cleanup) return null;
  const speechAffected = affected(speech);
  const cleanupAffected = affected(cleanup);
  if (!speechAffected && !cleanupAffected) return null;

  const which = speechAffected && cleanupAffected ? 'both' : speechAffected ? 'speech' : 'cleanup';
  // Without the speech model nothing is transcribed; without clean-up dictation still works.
  const tone: BannerTone = speechAffected ? 'severe' : 'caution';
  const progress = progressOf([speech, cleanup]);
  return (
    <BannerFrame
      name={name}
      tone={tone}
      icon="download"
      title={titles[which]}
      actions={
        progress ? (
          sizes(progress.done, progress.total)
        ) : (
          <BannerAction
            tone={tone}
            onClick={() => {
              if (speechAffected) act(SPEECH);
              if (cleanupAffected) act(CLEANUP);
            }}
          >
            {button}
          </BannerAction>
        )
      }
    >
      {texts[which]}
      {progress && <Progress tone={tone} done={progress.done} total={progress.total} />}
    </BannerFrame>
  );
}

export function ModelMissingBanner({ models }: { models: WatchedModels }) {
  const texts = useTexts().settings;
  return (
    <ModelBanner
      name="model-missing"
      models={models}
      affected={isModelMissing}
      titles={{ both: texts.modelMissingTitleBoth, speech: texts.modelMissingTitleAsr, cleanup: texts.modelMissingTitleCleanup }}
      texts={{ both: texts.modelMissingTextBoth, speech: texts.modelMissingTextAsr, cleanup: texts.modelMissingTextCleanup }}
      button={texts.modelMissingButton}
      act={(kind) => void downloadModel(kind)}
    />
  );
}

export function ModelCorruptedBanner({ models }: { models: WatchedModels }) {
  const texts = useTexts().settings;
  return (
    <ModelBanner
      name="model-corrupted"
      models={models}
      affected={(status) => status.corrupted}
      titles={{
        both: texts.modelCorruptedTitleBoth,
        speech: texts.modelCorruptedTitleAsr,
        cleanup: texts.modelCorruptedTitleCleanup,
      }}
      texts={{ both: texts.modelCorruptedTextBoth, speech: texts.modelCorruptedTextAsr, cleanup: texts.modelCorruptedTextCleanup }}
      button={texts.modelCorruptedButton}
      act={(kind) => void forceRedownloadModel(kind)}
    />
  );
}
