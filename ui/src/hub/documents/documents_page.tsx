import { useCallback, useEffect, useState, type ReactNode } from 'react';

import {
  addDocument,
  addTemplate,
  getDocuments,
  getTemplates,
  previewDocument,
  removeDocument,
  removeTemplate,
  renameDocument,
  renameTemplate,
} from '../../bridge/commands';
import type { DocumentEntry, FileOutcome, TemplateEntry, TextMap } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { useTexts } from '../../texts/providers';
import { HubButton } from '../components/hub_button';
import { PageHeader } from '../components/page_header';
import { SegmentedControl } from '../components/segmented_control';
import type { PageContext, RequestedTemplate } from '../page_context';
import { themeVars } from '../theme';
import { failureText, newestFirst } from './card_looks';
import { AddTile, ErrorLine } from './card_parts';
import { DocumentCard } from './document_card';
import { NewTextTemplateDialog } from './new_text_template_dialog';
import { TemplateCard } from './template_card';
import { BulkDialog } from './template_dialogs/bulk_dialog';
import { useLiveFlag } from './live_flag';
import { SingleFillDialog } from './template_dialogs/single_fill_dialog';
import { DocumentsVoiceTip } from './voice_tip';

type Tab = 'reference' | 'templates';

// A dialog open for one template; a new session for every opening, so each one starts fresh.
interface OpenDialog {
  template: TemplateEntry;
  session: number;
}

// Requests already acted on. The root keeps its last request after the page goes, so a page shown
// again later must not take the same request for a new one.
const handledRequests = new WeakSet<RequestedTemplate>();

let sessions = 0;
const opened = (template: TemplateEntry): OpenDialog => ({ template, session: (sessions += 1) });

export function DocumentsPage({ context }: { context: PageContext }) {
  const texts = useTexts();
  const [tab, setTab] = useState<Tab>('reference');
  const [documents, setDocuments] = useState<DocumentEntry[]>([]);
  const [templates, setTemplates] = useState<TemplateEntry[]>([]);
  const [documentError, setDocumentError] = useState<string | null>(null);
  const [templateError, setTemplateError] = useState<string | null>(null);
  const [singleFill, setSingleFill] = useState<OpenDialog | null>(null);
  const [bulk, setBulk] = useState<OpenDialog | null>(null);
  const [newTextOpen, setNewTextOpen] = useState(false);
  const live = useLiveFlag();

  const reloadDocuments = useCallback(() => {
    void getDocuments().then((list) => {
      if (live.current) setDocuments(Array.isArray(list) ? list : []);
    });
  }, [live]);

  const reloadTemplates = useCallback(() => {
    void getTemplates().then((list) => {
      if (live.current) setTemplates(Array.isArray(list) ? list : []);
    });
  }, [live]);

  useEffect(() => {
    reloadDocuments();
    reloadTemplates();
  }, [reloadDocuments, reloadTemplates]);

  // A template asked for by voice: the Templates tab with its single fill open.
  const request = context.requestedTemplate;
  useEffect(() => {
    if (request === null || handledRequests.has(request)) return;
    let wanted = true;
    setTab('templates');
    void getTemplates().then((list) => {
      if (!wanted) return;
      handledRequests.add(request);
      const all = Array.isArray(list) ? list : [];
      setTemplates(all);
      const template = all.find((each) => each.id === request.templateId);
      if (template === undefined) return;
      setBulk(null);
      setNewTextOpen(false);
      setSingleFill(opened(template));
    });
    return () => {
      wanted = false;
    };
  }, [request]);

  const add = async <T,>(
    call: () => Promise<FileOutcome<T>>,
    setError: (error: string | null) => void,
    reload: () => void,
  ) => {
    const outcome = await call();
    if (!live.current) return;
    if (outcome.outcome === 'Success') {
      setError(null);
      reload();
    } else if (outcome.outcome === 'Failed') {
      setError(outcome.value);
    }
  };

  // After a fill or a bulk run the page's copies of the template carry what was used, so the dialogs
  // offer it again at once.
  const updateTemplate = (id: number, change: Partial<TemplateEntry>) => {
    const apply = (template: TemplateEntry) => (template.id === id ? { ...template, ...change } : template);
    setTemplates((list) => list.map(apply));
    setSingleFill((open) => (open === null ? open : { ...open, template: apply(open.template) }));
    setBulk((open) => (open === null ? open : { ...open, template: apply(open.template) }));
  };

  const documentTexts = texts.documents;
  const templateTexts = texts.templates;

  return (
    <div data-page-view="documents" style={{ maxWidth: 1100 }}>
      <PageHeader title={documentTexts.pageTitle} sub={documentTexts.pageSub} />
      <DocumentsVoiceTip onOpenCommands={context.onOpenCommands} />
      <div style={{ display: 'flex', alignItems: 'center', gap: 12, margin: '22px 0 16px' }}>
        <SegmentedControl<Tab>
          options={[
            { value: 'reference', label: documentTexts.tabReference },
            { value: 'templates', label: documentTexts.tabTemplates },
          ]}
          value={tab}
          onChange={setTab}
        />
        {tab === 'templates' && (
          <HubButton variant="soft" size="sm" onClick={() => setNewTextOpen(true)}>
            <span style={{ display: 'inline-flex', alignItems: 'center', gap: 5 }}>
              <Icon name="plus" size={13} />
              {templateTexts.newTextTemplate}
            </span>
          </HubButton>
        )}
      </div>

      {tab === 'reference' ? (
        <TabBody
          empty={documents.length === 0 ? documentTexts.emptyState : null}
          error={documentError === null ? null : failureText(documentError, documentTexts, documentTexts.couldNotAddDocument)}
        >
          {newestFirst(documents).map((document) => (
            <DocumentCard
              key={document.id}
              document={document}
              onPreview={() => void previewDocument(document.id)}
              onRename={(name) => void renameDocument(document.id, name).then(reloadDocuments)}
              onRemove={() => void removeDocument(document.id).then(reloadDocuments)}
            />
          ))}
          <AddTile
            label={documentTexts.addDocument}
            note={documentTexts.addDocumentNote}
            onAdd={() => void add(addDocument, setDocumentError, reloadDocuments)}
          />
        </TabBody>
      ) : (
        <TabBody
          empty={templates.length === 0 ? templateTexts.emptyState : null}
          error={templateError === null ? null : failureText(templateError, templateTexts, templateTexts.couldNotAddTemplate)}
        >
          {newestFirst(templates).map((template) => (
            <TemplateCard
              key={template.id}
              template={template}
              onGenerate={() => {
                setBulk(null);
                setSingleFill(opened(template));
              }}
              onRename={(name) => void renameTemplate(template.id, name).then(reloadTemplates)}
              onRemove={() => void removeTemplate(template.id).then(reloadTemplates)}
            />
          ))}
          <AddTile
            label={templateTexts.addTemplate}
            note={templateTexts.addTemplateNote}
            onAdd={() => void add(addTemplate, setTemplateError, reloadTemplates)}
          />
        </TabBody>
      )}

      {singleFill !== null && (
        <SingleFillDialog
          key={singleFill.session}
          template={singleFill.template}
          onClose={() => setSingleFill(null)}
          onSwitchToBulk={() => {
            setSingleFill(null);
            setBulk(opened(singleFill.template));
          }}
          onValuesUsed={(values: TextMap) => updateTemplate(singleFill.template.id, { last_values: values })}
        />
      )}
      {bulk !== null && (
        <BulkDialog
          key={bulk.session}
          template={bulk.template}
          onClose={() => setBulk(null)}
          onSwitchToSingle={() => {
            setBulk(null);
            setSingleFill(opened(bulk.template));
          }}
          onRowsUsed={(rows: TextMap[]) => updateTemplate(bulk.template.id, { last_bulk_rows: rows })}
        />
      )}
      {newTextOpen && <NewTextTemplateDialog onClose={() => setNewTextOpen(false)} onCreated={reloadTemplates} />}
    </div>
  );
}

// The narrowest column of either grid: a little under the width two columns get in the hub's
// smallest window (with or without a scroll bar), so a wider window adds columns without making the
// cards, and the names on them, narrower than there.
const CARD_COLUMN = 280;

function TabBody({
  empty,
  error,
  children,
}: {
  empty: string | null;
  error: string | null;
  children: ReactNode;
}) {
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
      {empty !== null && <div data-empty="" style={{ color: themeVars.textMuted, fontSize: 13.5 }}>{empty}</div>}
      {error !== null && <ErrorLine>{error}</ErrorLine>}
      <div style={{ display: 'grid', gridTemplateColumns: `repeat(auto-fill, minmax(${CARD_COLUMN}px, 1fr))`, gap: 14, alignItems: 'start' }}>
        {children}
      </div>
    </div>
  );
}
