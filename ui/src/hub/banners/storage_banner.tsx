import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';

import { getStorageIssues, resetStorageIssue, restartApp, retryStorageIssue } from '../../bridge/commands';
import type { StorageIssue } from '../../bridge/types';
import { tokenColors } from '../../design/tokens';
import { useLanguage, useTexts } from '../../texts/providers';
import { ConfirmButton } from '../components/confirm_button';
import { HubButton } from '../components/hub_button';
import { themeVars } from '../theme';
import { BannerFrame, bannerColors } from './banner_frame';
import { RestartButton } from './restart_button';
import { ResetAllDialog } from './reset_all_dialog';
import {
  joinPlaces,
  KEYCHAIN_MALFORMED_REASON,
  KEYCHAIN_MISSING_REASON,
  SETTINGS_STORE,
  storagePlan,
  storePage,
  writeFailureOf,
  type RetryRow,
} from './storage_issues';

export const STORAGE_POLL_MS = 20_000;

type RowState = 'idle' | 'pending' | 'failed';

function useStorageIssues(): [StorageIssue[] | null, () => void] {
  const [issues, setIssues] = useState<StorageIssue[] | null>(null);
  const live = useRef(true);
  const load = useCallback(() => {
    getStorageIssues().then(
      (answer) => {
        if (live.current && Array.isArray(answer)) setIssues(answer);
      },
      () => {
        // The banner keeps the last list it had.
      },
    );
  }, []);
  useEffect(() => {
    live.current = true;
    load();
    const timer = setInterval(load, STORAGE_POLL_MS);
    return () => {
      live.current = false;
      clearInterval(timer);
    };
  }, [load]);
  return [issues, load];
}

export function StorageBanner() {
  const texts = useTexts();
  const t = texts.settings;
  const language = useLanguage();
  const [issues, reload] = useStorageIssues();
  // Once the settings store is reset here, the restart notice stays until the program restarts.
  const [settingsReset, setSettingsReset] = useState(false);
  const [dialogOpen, setDialogOpen] = useState(false);
  // Restarts the program without a language override. A successful restart ends the page; a failed
  // one makes the buttons usable again.
  const [restarting, setRestarting] = useState(false);
  const restart = () => {
    setRestarting(true);
    restartApp().catch(() => setRestarting(false));
  };
  const [resetRows, setResetRows] = useState<Record<string, RowState>>({});
  const [retryRows, setRetryRows] = useState<Record<string, RowState>>({});

  const labelOf = (store: string) => {
    const page = storePage(store);
    return page ? texts.sidebar[page] : store;
  };

  const reset = (store: string) => {
    setResetRows((rows) => ({ ...rows, [store]: 'pending' }));
    resetStorageIssue(store).then(
      () => {
        setResetRows((rows) => ({ ...rows, [store]: 'idle' }));
        if (store === SETTINGS_STORE) setSettingsReset(true);
        reload();
      },
      () => setResetRows((rows) => ({ ...rows, [store]: 'failed' })),
    );
  };

  const retry = (store: string) => {
    setRetryRows((rows) => ({ ...rows, [store]: 'pending' }));
    retryStorageIssue(store).then(
      () => {
        setRetryRows((rows) => ({ ...rows, [store]: 'idle' }));
        reload();
      },
      () => setRetryRows((rows) => ({ ...rows, [store]: 'failed' })),
    );
  };

  const plan = storagePlan(issues);
  let body: ReactNode = null;
  if (plan.kind === 'keychain') {
    const text =
      plan.reason === KEYCHAIN_MISSING_REASON
        ? t.storageIssueBannerKeychainMissingText
        : plan.reason === KEYCHAIN_MALFORMED_REASON
          ? t.storageIssueBannerKeychainMalformedText
          : t.storageIssueBannerKeychainText;
    body = (
      <BannerFrame name="storage-keychain" tone="severe" icon="lock" title={t.storageIssueBannerKeychainTitle}>
        {text}
        <div style={{ display: 'flex', alignItems: 'center', gap: 14, marginTop: 10 }}>
          <RestartButton restarting={restarting} onRestart={restart} />
          <button
            type="button"
            onClick={() => setDialogOpen(true)}
            style={{
              border: 'none',
              background: 'transparent',
              padding: 0,
              color: bannerColors('severe').deep,
              textDecoration: 'underline',
              fontFamily: 'inherit',
              fontSize: 13,
              cursor: 'pointer',
            }}
          >
            {t.storageIssueBannerResetAllLink}
          </button>
        </div>
      </BannerFrame>
    );
  } else if (plan.kind === 'stores') {
    const places = plan.places.length
      ? joinPlaces(plan.places.map((page) => texts.sidebar[page]), language)
      : t.storageIssueBannerLocalDataFallback;
    body = (
      <BannerFrame name="storage" tone="severe" icon="lock" title={t.storageIssueBannerTitle}>
        {t.storageIssueBannerText(places)}
        {plan.perFileHint && <div style={{ marginTop: 6 }}>{t.storageIssueBannerPerFileHint}</div>}
        {plan.resetRows.map((store) => (
          <ResetRow key={`reset-${store}`} label={labelOf(store)} store={store} state={resetRows[store] ?? 'idle'} onReset={reset} />
        ))}
        {plan.retryRows.map((row) => (
          <RetryRowView key={`retry-${row.store}`} label={labelOf(row.store)} row={row} state={retryRows[row.store] ?? 'idle'} onRetry={retry} />
        ))}
      </BannerFrame>
    );
  }

  return (
    <>
      {settingsReset && (
        <BannerFrame name="storage-restart" tone="severe" icon="lock" actions={<RestartButton restarting={restarting} onRestart={restart} />}>
          {t.storageIssueBannerSettingsResetRestartNote}
        </BannerFrame>
      )}
      {body}
      {dialogOpen && <ResetAllDialog onClose={() => setDialogOpen(false)} />}
    </>
  );
}

// One store's row; its note (a caveat or advice) comes first, above the store's name.
interface RowProps {
  kind: 'reset' | 'retry';
  store: string;
  children: ReactNode;
  note: ReactNode;
  failure: ReactNode;
  action: ReactNode;
}

function Row({ kind, store, children, note, failure, action }: RowProps) {
  return (
    <div data-storage-row={`${kind}:${store}`} style={{ marginTop: 10, paddingTop: 10, borderTop: `1px solid ${bannerColors('severe').softBorder}` }}>
      {note && <div style={{ marginBottom: 6 }}>{note}</div>}
      <div style={{ display: 'flex', alignItems: 'center', gap: 10 }}>
        <div style={{ flex: 1, minWidth: 0 }}>
          <div style={{ fontWeight: 600, color: themeVars.textStrong }}>{children}</div>
          {failure && <div style={{ color: tokenColors.error, marginTop: 2 }}>{failure}</div>}
        </div>
        {action}
      </div>
    </div>
  );
}

function ResetRow({ label, store, state, onReset }: { label: string; store: string; state: RowState; onReset: (store: string) => void }) {
  const t = useTexts().settings;
  return (
    <Row
      kind="reset"
      store={store}
      note={store === SETTINGS_STORE ? t.storageIssueBannerSettingsResetCaveat : null}
      failure={state === 'failed' ? t.storageIssueBannerResetFailed : null}
      action={
        state === 'pending' ? (
          <span style={{ color: themeVars.textMuted }}>{t.storageIssueBannerResettingLabel}</span>
        ) : (
          <ConfirmButton confirmLabel={t.storageIssueBannerResetConfirmLabel} onConfirm={() => onReset(store)}>
            {t.storageIssueBannerResetLabel}
          </ConfirmButton>
        )
      }
    >
      {label}
    </Row>
  );
}

function RetryRowView({ label, row, state, onRetry }: { label: string; row: RetryRow; state: RowState; onRetry: (store: string) => void }) {
  const t = useTexts().settings;
  const failure = writeFailureOf(row.reason);
  const advice =
    failure === 'storage_full'
      ? t.storageIssueBannerWriteFailedStorageFull
      : failure === 'permission_denied'
        ? t.storageIssueBannerWriteFailedPermission
        : failure === 'read_only'
          ? t.storageIssueBannerWriteFailedReadOnly
          : null;
  return (
    <Row
      kind="retry"
      store={row.store}
      note={advice}
      failure={state === 'failed' ? t.storageIssueBannerRetryFailed : null}
      action={
        <HubButton variant="ghost" size="sm" disabled={state === 'pending'} onClick={() => onRetry(row.store)}>
          {state === 'pending' ? t.storageIssueBannerRetryingLabel : t.storageIssueBannerTryAgainLabel}
        </HubButton>
      }
    >
      {label}
    </Row>
  );
}
