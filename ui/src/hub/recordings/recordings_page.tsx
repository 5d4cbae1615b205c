// The recordings page: starts and stops long recordings and lists the finished ones with their
// length, the time left before the core deletes them, and the transcript once the core has made one.
import { useCallback, useEffect, useRef, useState } from 'react';

import {
  exportRecording,
  getRecordings,
  getRecordingStatus,
  removeRecording,
  startRecording,
  stopRecording,
} from '../../bridge/commands';
import { holdSubscriptions, onRecordingTranscriptReady } from '../../bridge/events';
import type { RecordingItem, RecordingPreview, RecordingRetention } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { tokenColors } from '../../design/tokens';
import { formatDueText } from '../../shared/due_text';
import { formatDuration } from '../../shared/format_duration';
import { useLanguage, useTexts } from '../../texts/providers';
import { Card } from '../components/card';
import { CommandTipFrame } from '../components/command_tip_frame';
import { ConfirmButton } from '../components/confirm_button';
import { HubButton } from '../components/hub_button';
import { PageHeader } from '../components/page_header';
import { QuotedText } from '../components/quoted_text';
import { themeVars } from '../theme';
import { elapsedSeconds, formatElapsed, newestFirst, retentionNote, timeLeftText } from './recording_times';

const POLL_MS = 5_000;
const CLOCK_MS = 1_000;
const COPIED_MS = 1_400;

const NOT_RECORDING: RecordingPreview = { active: false, started_ts: null };

export interface RecordingsPageProps {
  recordingRetention: RecordingRetention;
  recordingTranscriptionEnabled: boolean;
  onOpenCommands: () => void;
}

// Anything the core answered that is not a status reads as not recording; anything not a list as none.
function asStatus(answer: RecordingPreview | null | undefined): RecordingPreview {
  return answer && typeof answer === 'object' ? answer : NOT_RECORDING;
}

function asList(answer: RecordingItem[] | null | undefined): RecordingItem[] {
  return Array.isArray(answer) ? answer : [];
}

export function RecordingsPage({ recordingRetention, recordingTranscriptionEnabled, onOpenCommands }: RecordingsPageProps) {
  const all = useTexts();
  const texts = all.recordings;
  const [status, setStatus] = useState<RecordingPreview>(NOT_RECORDING);
  const [recordings, setRecordings] = useState<RecordingItem[]>([]);
  const [now, setNow] = useState(() => Date.now());
  const mounted = useRef(false);
  // Only the latest reading of each kind is shown; one that arrives late is dropped.
  const statusTicket = useRef(0);
  const listTicket = useRef(0);

  const readStatus = useCallback(() => {
    const ticket = ++statusTicket.current;
    void getRecordingStatus().then((answer) => {
      if (!mounted.current || ticket !== statusTicket.current) return;
      setStatus(asStatus(answer));
      setNow(Date.now());
    });
  }, []);

  const readList = useCallback(() => {
    const ticket = ++listTicket.current;
    void getRecordings().then((answer) => {
      if (!mounted.current || ticket !== listTicket.current) return;
      setRecordings(asList(answer));
      setNow(Date.now());
    });
  }, []);

  useEffect(() => {
    mounted.current = true;
    readStatus();
    readList();
    const poll = setInterval(() => {
      readStatus();
      readList();
    }, POLL_MS);
    // Whichever recording it is, the list is read again.
    const release = holdSubscriptions([onRecordingTranscriptReady(() => readList())]);
    return () => {
      mounted.current = false;
      clearInterval(poll);
      release();
    };
  }, [readStatus, readList]);

  // The elapsed time advances every second, but only while a recording runs.
  useEffect(() => {
    if (!status.active) return;
    const clock = setInterval(() => setNow(Date.now()), CLOCK_MS);
    return () => clearInterval(clock);
  }, [status.active]);

  const start = () => {
    void startRecording().then(() => {
      if (mounted.current) readStatus();
    });
  };
  const stop = () => {
    void stopRecording().then(() => {
      if (!mounted.current) return;
      readStatus();
      readList();
    });
  };
  const remove = (id: number) => {
    void removeRecording(id).then(() => {
      if (mounted.current) readList();
    });
  };

  return (
    <div data-page-view="recordings" style={{ maxWidth: 1100, margin: '0 auto' }}>
      <PageHeader title={texts.pageTitle} sub={texts.pageSub} />
      <RecordingsTip onOpenCommands={onOpenCommands} />
      <p data-transcription-note="" style={{ margin: '18px 0 6px', fontSize: 13.5, color: themeVars.textBody }}>
        {recordingTranscriptionEnabled ? texts.transcribedNote : texts.notTranscribedNote}
      </p>
      <div data-retention-note="" style={{ display: 'flex', gap: 6, alignItems: 'flex-start', fontSize: 12.5, color: themeVars.textMuted }}>
        <Icon name="info" size={14} style={{ marginTop: 2 }} />
        <span>{retentionNote(recordingRetention, all)}</span>
      </div>
      <div style={{ marginTop: 16 }}>
        <StatusCard status={status} now={now} onStart={start} onStop={stop} />
      </div>
      <div style={{ marginTop: 14 }}>
        <RecordingList recordings={recordings} now={now} onExport={(id) => void exportRecording(id)} onRemove={remove} />
      </div>
    </div>
  );
}

function RecordingsTip({ onOpenCommands }: { onOpenCommands: () => void }) {
  const texts = useTexts().recordings;
  return (
    <CommandTipFrame storageKey="recordings-voice-tip" onOpenCommands={onOpenCommands}>
      {(mode) => (
        <div>
          <div style={{ fontWeight: 600, color: themeVars.textStrong }}>{texts.startOrStopRecording}</div>
          <div>
            <QuotedText text={mode === 'voice' ? texts.trySayingRecording : texts.tryTypingRecording} />
          </div>
          <div style={{ marginTop: 4, color: themeVars.textMuted }}>{texts.recordingConfirmNote}</div>
        </div>
      )}
    </CommandTipFrame>
  );
}

interface StatusCardProps {
  status: RecordingPreview;
  now: number;
  onStart: () => void;
  onStop: () => void;
}

function StatusCard({ status, now, onStart, onStop }: StatusCardProps) {
  const texts = useTexts().recordings;
  const running = status.active;
  return (
    <Card padding={18}>
      <div data-recording-status={running ? 'recording' : 'idle'} style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
        <span
          aria-hidden="true"
          style={{
            width: 10,
            height: 10,
            borderRadius: '50%',
            flexShrink: 0,
            background: running ? tokenColors.error : themeVars.textFaint,
          }}
        />
        <div style={{ flex: 1, minWidth: 0 }}>
          <div style={{ fontSize: 14.5, fontWeight: 600, color: themeVars.textStrong }}>{running ? texts.recording : texts.notRecording}</div>
          {running && (
            <div data-elapsed="" style={{ marginTop: 2, fontSize: 13, color: themeVars.textMuted, fontVariantNumeric: 'tabular-nums' }}>
              {formatElapsed(elapsedSeconds(status, now))}
            </div>
          )}
        </div>
        {running ? (
          <HubButton variant="ghost" onClick={onStop} style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}>
            <Icon name="close" size={15} />
            {texts.stopRecording}
          </HubButton>
        ) : (
          <HubButton variant="soft" onClick={onStart} style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}>
            <Icon name="record" size={15} />
            {texts.startRecording}
          </HubButton>
        )}
      </div>
    </Card>
  );
}

interface RecordingListProps {
  recordings: RecordingItem[];
  now: number;
  onExport: (id: number) => void;
  onRemove: (id: number) => void;
}

function RecordingList({ recordings, now, onExport, onRemove }: RecordingListProps) {
  const texts = useTexts().recordings;
  if (recordings.length === 0) {
    return (
      <Card>
        <div data-recordings-empty="" style={{ textAlign: 'center', fontSize: 13.5, color: themeVars.textMuted }}>
          {texts.emptyRecordings}
        </div>
      </Card>
    );
  }
  const ordered = newestFirst(recordings);
  return (
    <Card padding="6px 18px">
      {ordered.map((recording, index) => (
        <RecordingRow
          key={recording.id}
          recording={recording}
          now={now}
          last={index === ordered.length - 1}
          onExport={() => onExport(recording.id)}
          onRemove={() => onRemove(recording.id)}
        />
      ))}
    </Card>
  );
}

interface RecordingRowProps {
  recording: RecordingItem;
  now: number;
  last: boolean;
  onExport: () => void;
  onRemove: () => void;
}

function RecordingRow({ recording, now, last, onExport, onRemove }: RecordingRowProps) {
  const texts = useTexts().recordings;
  const language = useLanguage();
  const [open, setOpen] = useState(false);
  const transcript = typeof recording.transcript === 'string' ? recording.transcript : null;
  const linkStyle = {
    border: 'none',
    background: 'transparent',
    padding: 0,
    marginTop: 6,
    font: 'inherit',
    fontSize: 12.5,
    fontWeight: 600,
    color: themeVars.ctaText,
    cursor: 'pointer',
  } as const;

  return (
    <div data-recording={recording.id} style={{ padding: '14px 0', borderBottom: last ? 'none' : `1px solid ${themeVars.border}` }}>
      <div style={{ display: 'flex', alignItems: 'flex-start', gap: 12, flexWrap: 'wrap' }}>
        <div style={{ flex: 1, minWidth: 180 }}>
          <div data-recording-date="" style={{ fontSize: 14, fontWeight: 600, color: themeVars.textStrong }}>
            {formatDueText(recording.created_ts, new Date(now), language)}
          </div>
          <div data-recording-detail="" style={{ marginTop: 2, fontSize: 12.5, color: themeVars.textMuted }}>
            {formatDuration(recording.duration_secs, language)} · {timeLeftText(recording.expires_ts, now, texts, language)}
          </div>
          {transcript !== null && (
            <button type="button" data-transcript-toggle="" aria-expanded={open} onClick={() => setOpen(!open)} style={linkStyle}>
              {open ? texts.hideTranscript : texts.viewTranscript}
            </button>
          )}
        </div>
        <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
          <HubButton variant="ghost" size="sm" onClick={onExport} style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}>
            <Icon name="download" size={14} />
            {texts.download}
          </HubButton>
          <ConfirmButton confirmLabel={texts.deleteForGood} onConfirm={onRemove}>
            <span style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}>
              <Icon name="close" size={14} />
              {texts.remove}
            </span>
          </ConfirmButton>
        </div>
      </div>
      {open && transcript !== null && <TranscriptBox text={transcript} />}
    </div>
  );
}

function TranscriptBox({ text }: { text: string }) {
  const texts = useTexts().recordings;
  const [copied, setCopied] = useState(false);

  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);

  // The page's own clipboard access; a refused write shows no confirmation.
  const copy = () => {
    void (async () => {
      try {
        await navigator.clipboard.writeText(text);
        setCopied(true);
      } catch {
        // Nothing to confirm.
      }
    })();
  };

  return (
    <div
      data-transcript=""
      style={{ display: 'flex', alignItems: 'flex-start', gap: 12, marginTop: 10, padding: '10px 12px', borderRadius: 10, background: themeVars.raised }}
    >
      <div
        data-transcript-text=""
        style={{ flex: 1, minWidth: 0, fontSize: 13, lineHeight: 1.5, color: themeVars.textBody, whiteSpace: 'pre-wrap', overflowWrap: 'anywhere' }}
      >
        {text}
      </div>
      <HubButton variant="ghost" size="sm" onClick={copy} style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}>
        <Icon name={copied ? 'check' : 'copy'} size={13} />
        {copied ? texts.copied : texts.copy}
      </HubButton>
    </div>
  );
}
