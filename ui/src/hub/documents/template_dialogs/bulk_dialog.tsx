import { memo, useCallback, useState, type CSSProperties, type ReactNode } from 'react';

import { bulkGenerateFromTemplate, importBulkCsv, openBulkOutputFolder, pickBulkOutputFolder } from '../../../bridge/commands';
import type { BulkGenerationResult, TemplateEntry, TextMap } from '../../../bridge/types';
import { Icon } from '../../../design/icons';
import { tokenFonts } from '../../../design/tokens';
import { useTexts } from '../../../texts/providers';
import { HubButton } from '../../components/hub_button';
import { themeVars } from '../../theme';
import { useLiveFlag } from '../live_flag';
import { DIALOG_TITLE_STYLE, FIELD_STYLE, LinkButton, ModalFrame } from '../modal_frame';
import { BULK_ROW_LIMIT, countEmptyCells, defaultFilePattern, emptyRow, fillDown, isBlankCell, rowsOverEmpty } from './bulk_rows';

type Step = 'rows' | 'output' | 'done';
const STEPS: readonly Step[] = ['rows', 'output', 'done'];

export interface BulkDialogProps {
  template: TemplateEntry;
  onClose: () => void;
  onSwitchToSingle: () => void;
  // The rows a run was made with, for the page's copy of the template.
  onRowsUsed: (rows: TextMap[]) => void;
}

// One document per row, written by the core into a folder the user picks.
export function BulkDialog({ template, onClose, onSwitchToSingle, onRowsUsed }: BulkDialogProps) {
  const texts = useTexts().templates;
  const variables = template.variables;
  const [step, setStep] = useState<Step>('rows');
  const [rows, setRows] = useState<TextMap[]>(() => [emptyRow(variables)]);
  const [csvTruncated, setCsvTruncated] = useState(false);
  const [pattern, setPattern] = useState(() => defaultFilePattern(template));
  const [folder, setFolder] = useState<string | null>(null);
  const [running, setRunning] = useState(false);
  const [result, setResult] = useState<BulkGenerationResult | null>(null);
  const live = useLiveFlag();

  const emptyCells = countEmptyCells(rows, variables);
  const atLimit = rows.length >= BULK_ROW_LIMIT;
  const lastRows = template.last_bulk_rows ?? [];

  const importCsv = async () => {
    const answer = await importBulkCsv(template.id);
    if (!live.current || answer === null) return;
    if (Array.isArray(answer.rows) && answer.rows.length > 0) setRows(rowsOverEmpty(answer.rows, variables));
    setCsvTruncated(answer.truncated === true);
  };

  const chooseFolder = async () => {
    const answer = await pickBulkOutputFolder();
    if (live.current && typeof answer === 'string' && answer !== '') setFolder(answer);
  };

  const generate = async () => {
    if (folder === null) return;
    const sent = rows;
    setRunning(true);
    const answer = await bulkGenerateFromTemplate(template.id, sent, pattern, folder);
    if (answer !== null) onRowsUsed(sent);
    if (!live.current) return;
    setRunning(false);
    if (answer === null) return;
    setResult(answer);
    setStep('done');
  };

  // Stable, so that typing in one cell redraws only its row, even with 500 rows.
  const setCell = useCallback(
    (rowIndex: number, name: string, text: string) =>
      setRows((current) => current.map((row, index) => (index === rowIndex ? { ...row, [name]: text } : row))),
    [],
  );
  const removeRow = useCallback(
    (rowIndex: number) => setRows((current) => (current.length > 1 ? current.filter((_, index) => index !== rowIndex) : current)),
    [],
  );

  return (
    <ModalFrame width={620} maxWidthPercent={92} maxHeightPercent={85} onClose={onClose} labelledBy="bulk-title">
      <div style={{ padding: '20px 22px 14px' }}>
        <div id="bulk-title" style={DIALOG_TITLE_STYLE}>
          {texts.bulkGenerate}
        </div>
        <div style={{ marginTop: 4, color: themeVars.textMuted, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>
          {texts.bulkTemplateLabel(template.name)}
        </div>
        <StepBar step={step} onGoBack={setStep} />
      </div>

      {step === 'rows' && (
        <>
          <div style={{ padding: '0 22px', display: 'flex', flexDirection: 'column', gap: 10 }}>
            <LinkButton onClick={onSwitchToSingle}>{texts.switchToSingle}</LinkButton>
            <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 8 }}>
              <HubButton
                variant="ghost"
                size="sm"
                disabled={atLimit}
                onClick={() => setRows((current) => (current.length >= BULK_ROW_LIMIT ? current : [...current, emptyRow(variables)]))}
                style={atLimit ? { opacity: 0.5 } : undefined}
              >
                <span style={{ display: 'inline-flex', alignItems: 'center', gap: 5 }}>
                  <Icon name="plus" size={13} />
                  {texts.bulkAddRow}
                </span>
              </HubButton>
              <HubButton variant="ghost" size="sm" onClick={() => void importCsv()}>
                {texts.bulkImportCsv}
              </HubButton>
              {lastRows.length > 0 && (
                <HubButton variant="ghost" size="sm" onClick={() => setRows(rowsOverEmpty(lastRows, variables))}>
                  {texts.useLastRows}
                </HubButton>
              )}
              <span
                data-cells-status=""
                style={{
                  marginLeft: 'auto',
                  fontSize: 12.5,
                  fontWeight: 600,
                  color: emptyCells > 0 ? themeVars.cautionDeep : themeVars.successDeep,
                }}
              >
                {emptyCells > 0 ? texts.bulkCellsEmpty(emptyCells) : texts.bulkAllFilled}
              </span>
            </div>
            {atLimit && <Notice data="row-cap">{texts.bulkRowCapReached(BULK_ROW_LIMIT)}</Notice>}
            {csvTruncated && <Notice data="csv-truncated">{texts.bulkCsvTruncated(BULK_ROW_LIMIT)}</Notice>}
          </div>
          <div style={{ flex: 1, minHeight: 80, overflow: 'auto', margin: '12px 22px 0' }}>
            <RowsTable
              variables={variables}
              rows={rows}
              onCell={setCell}
              onFillDown={(name) => setRows((current) => fillDown(current, name))}
              onRemove={removeRow}
            />
          </div>
          <Footer>
            <HubButton variant="ghost" onClick={onClose}>
              {texts.cancel}
            </HubButton>
            <HubButton variant="accent" disabled={rows.length === 0 || emptyCells > 0} onClick={() => setStep('output')}>
              {texts.bulkNext}
            </HubButton>
          </Footer>
        </>
      )}

      {step === 'output' && (
        <>
          <div style={{ padding: '0 22px', display: 'flex', flexDirection: 'column', gap: 14, overflowY: 'auto' }}>
            <label style={{ display: 'flex', flexDirection: 'column', gap: 5 }}>
              <span style={{ fontSize: 12.5, fontWeight: 600, color: themeVars.textMuted }}>{texts.bulkFilenamePattern}</span>
              <input data-file-pattern="" value={pattern} onChange={(event) => setPattern(event.target.value)} style={FIELD_STYLE} />
            </label>
            <div style={{ display: 'flex', alignItems: 'center', gap: 10 }}>
              <span
                data-folder=""
                style={{
                  flex: 1,
                  minWidth: 0,
                  overflow: 'hidden',
                  textOverflow: 'ellipsis',
                  whiteSpace: 'nowrap',
                  color: folder === null ? themeVars.textMuted : themeVars.textBody,
                  fontStyle: folder === null ? 'italic' : 'normal',
                }}
                title={folder ?? undefined}
              >
                {folder ?? texts.bulkFolderNotChosen}
              </span>
              <HubButton variant="ghost" size="sm" onClick={() => void chooseFolder()}>
                {texts.bulkChooseFolder}
              </HubButton>
            </div>
            <div data-summary="" style={{ color: themeVars.textMuted }}>
              {texts.bulkSummaryToCreate(rows.length)}
            </div>
          </div>
          <Footer>
            <HubButton variant="ghost" onClick={() => setStep('rows')}>
              {texts.bulkBack}
            </HubButton>
            <HubButton variant="accent" disabled={folder === null || running} onClick={() => void generate()}>
              {running ? texts.bulkGenerating : texts.bulkGenerateAction}
            </HubButton>
          </Footer>
        </>
      )}

      {step === 'done' && result !== null && (
        <>
          <DoneView result={result} />
          <Footer>
            <HubButton variant="ghost" onClick={() => void openBulkOutputFolder(result.destDir)}>
              {texts.bulkOpenFolder}
            </HubButton>
            <HubButton variant="accent" onClick={onClose}>
              {texts.done}
            </HubButton>
          </Footer>
        </>
      )}
    </ModalFrame>
  );
}

function Footer({ children }: { children: ReactNode }) {
  return <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 8, padding: '16px 22px 20px' }}>{children}</div>;
}

function Notice({ data, children }: { data: string; children: ReactNode }) {
  return (
    <div data-notice={data} style={{ fontSize: 12.5, color: themeVars.cautionDeep }}>
      {children}
    </div>
  );
}

// Steps done show a green number and lead back; the steps ahead cannot be reached from here.
function StepBar({ step, onGoBack }: { step: Step; onGoBack: (step: Step) => void }) {
  const texts = useTexts().templates;
  const labels: Record<Step, string> = { rows: texts.bulkStepInput, output: texts.bulkStepOutput, done: texts.bulkStepDone };
  const current = STEPS.indexOf(step);
  return (
    <div style={{ display: 'flex', alignItems: 'center', gap: 6, marginTop: 14 }}>
      {STEPS.map((each, index) => {
        const earlier = index < current;
        const here = index === current;
        const number: CSSProperties = {
          width: 20,
          height: 20,
          borderRadius: '50%',
          display: 'inline-flex',
          alignItems: 'center',
          justifyContent: 'center',
          fontSize: 11,
          fontWeight: 700,
          background: here ? themeVars.accent : earlier ? themeVars.successSoft : themeVars.track,
          color: here ? themeVars.onAccent : earlier ? themeVars.successDeep : themeVars.textMuted,
        };
        return (
          <div key={each} style={{ display: 'flex', alignItems: 'center', gap: 6, flex: index < STEPS.length - 1 ? 1 : undefined }}>
            <button
              type="button"
              data-step={each}
              aria-current={here ? 'step' : undefined}
              disabled={!earlier}
              onClick={() => onGoBack(each)}
              style={{
                display: 'inline-flex',
                alignItems: 'center',
                gap: 7,
                padding: '5px 10px 5px 5px',
                border: 'none',
                borderRadius: 999,
                fontFamily: 'inherit',
                fontSize: 12.5,
                fontWeight: here ? 600 : 500,
                whiteSpace: 'nowrap',
                background: here ? themeVars.accentSoft : 'transparent',
                color: here ? themeVars.textStrong : earlier ? themeVars.textBody : themeVars.textFaint,
                cursor: earlier ? 'pointer' : 'default',
              }}
            >
              <span style={number}>{index + 1}</span>
              {labels[each]}
            </button>
            {index < STEPS.length - 1 && <span style={{ flex: 1, height: 1, minWidth: 12, background: themeVars.border }} />}
          </div>
        );
      })}
    </div>
  );
}

interface RowsTableProps {
  variables: readonly string[];
  rows: readonly TextMap[];
  onCell: (rowIndex: number, name: string, text: string) => void;
  onFillDown: (name: string) => void;
  onRemove: (rowIndex: number) => void;
}

function RowsTable({ variables, rows, onCell, onFillDown, onRemove }: RowsTableProps) {
  const texts = useTexts().templates;
  return (
    <table data-rows-table="" style={{ borderCollapse: 'separate', borderSpacing: 0, minWidth: '100%' }}>
      <thead>
        <tr>
          {variables.map((name, column) => (
            <th key={column} style={{ ...CELL_PAD, textAlign: 'left', fontWeight: 500, position: 'sticky', top: 0, background: themeVars.cardBg, zIndex: 1 }}>
              <span style={{ display: 'inline-flex', alignItems: 'center', gap: 4, maxWidth: 220 }}>
                <span
                  style={{
                    padding: '2px 7px',
                    borderRadius: 6,
                    fontFamily: tokenFonts.mono,
                    fontSize: 11.5,
                    background: themeVars.track,
                    color: themeVars.textBody,
                    overflow: 'hidden',
                    textOverflow: 'ellipsis',
                    whiteSpace: 'nowrap',
                  }}
                >
                  {`{{${name}}}`}
                </span>
                <button
                  type="button"
                  data-fill-down={name}
                  title={texts.bulkFillDown}
                  aria-label={texts.bulkFillDown}
                  onClick={() => onFillDown(name)}
                  style={ICON_BUTTON}
                >
                  <Icon name="chevronDown" size={14} />
                </button>
              </span>
            </th>
          ))}
          <th style={{ ...CELL_PAD, width: 30, position: 'sticky', top: 0, background: themeVars.cardBg, zIndex: 1 }} />
        </tr>
      </thead>
      <tbody>
        {rows.map((row, rowIndex) => (
          <RowView
            key={rowIndex}
            row={row}
            rowIndex={rowIndex}
            variables={variables}
            removable={rows.length > 1}
            removeLabel={texts.bulkRemoveRow}
            onCell={onCell}
            onRemove={onRemove}
          />
        ))}
      </tbody>
    </table>
  );
}

interface RowViewProps {
  row: TextMap;
  rowIndex: number;
  variables: readonly string[];
  removable: boolean;
  removeLabel: string;
  onCell: (rowIndex: number, name: string, text: string) => void;
  onRemove: (rowIndex: number) => void;
}

const RowView = memo(function RowView({ row, rowIndex, variables, removable, removeLabel, onCell, onRemove }: RowViewProps) {
  return (
    <tr data-row={rowIndex}>
      {variables.map((name, column) => {
        const blank = isBlankCell(row[name]);
        return (
          <td key={column} style={CELL_PAD}>
            <input
              data-cell={name}
              data-blank={blank ? '' : undefined}
              aria-label={name}
              value={row[name] ?? ''}
              onChange={(event) => onCell(rowIndex, name, event.target.value)}
              style={{
                ...FIELD_STYLE,
                minWidth: 108,
                padding: '6px 8px',
                fontSize: 13,
                ...(blank ? { background: themeVars.cautionSoft, border: `1px solid ${themeVars.cautionSoftBorder}` } : {}),
              }}
            />
          </td>
        );
      })}
      <td style={{ ...CELL_PAD, width: 30 }}>
        <button
          type="button"
          data-remove-row=""
          aria-label={removeLabel}
          title={removeLabel}
          disabled={!removable}
          onClick={() => onRemove(rowIndex)}
          style={{ ...ICON_BUTTON, opacity: removable ? 1 : 0.35, cursor: removable ? 'pointer' : 'default' }}
        >
          <Icon name="close" size={14} />
        </button>
      </td>
    </tr>
  );
});

const CELL_PAD: CSSProperties = { padding: '3px 4px' };

const ICON_BUTTON: CSSProperties = {
  width: 24,
  height: 24,
  flexShrink: 0,
  display: 'inline-flex',
  alignItems: 'center',
  justifyContent: 'center',
  padding: 0,
  border: 'none',
  borderRadius: 6,
  background: 'transparent',
  color: themeVars.textMuted,
  cursor: 'pointer',
};

function DoneView({ result }: { result: BulkGenerationResult }) {
  const texts = useTexts().templates;
  const results = Array.isArray(result.results) ? result.results : [];
  const reasonText = (reason: string | null) =>
    reason === 'fillFailed' ? texts.bulkReasonFillFailed : reason === 'writeFailed' ? texts.bulkReasonWriteFailed : null;
  return (
    <div style={{ padding: '0 22px', display: 'flex', flexDirection: 'column', gap: 12, minHeight: 0 }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 10 }}>
        <span
          style={{
            width: 30,
            height: 30,
            borderRadius: '50%',
            display: 'inline-flex',
            alignItems: 'center',
            justifyContent: 'center',
            background: themeVars.successSoft,
            color: themeVars.successDeep,
          }}
        >
          <Icon name="check" size={17} />
        </span>
        <span data-done-summary="" style={{ fontSize: 15, fontWeight: 600, color: themeVars.textStrong }}>
          {texts.bulkSummaryDone(result.succeeded, results.length)}
        </span>
      </div>
      <div
        data-results=""
        style={{ maxHeight: 260, overflowY: 'auto', borderRadius: 10, border: `1px solid ${themeVars.border}`, background: themeVars.raised }}
      >
        {results.map((line, index) => {
          const reason = line.ok ? null : reasonText(line.reason);
          return (
            <div
              key={index}
              data-result={line.ok ? 'ok' : 'failed'}
              style={{
                display: 'flex',
                alignItems: 'baseline',
                gap: 8,
                padding: '7px 12px',
                borderTop: index === 0 ? 'none' : `1px solid ${themeVars.border}`,
                fontSize: 13,
              }}
            >
              <span style={{ alignSelf: 'center', display: 'inline-flex', color: line.ok ? themeVars.successDeep : themeVars.dangerDeep }}>
                <Icon name={line.ok ? 'check' : 'close'} size={14} />
              </span>
              <span style={{ minWidth: 0, overflowWrap: 'anywhere' }}>{line.fileName}</span>
              {reason !== null && <span style={{ marginLeft: 'auto', color: themeVars.dangerDeep, fontSize: 12, flexShrink: 0 }}>{reason}</span>}
            </div>
          );
        })}
      </div>
    </div>
  );
}
