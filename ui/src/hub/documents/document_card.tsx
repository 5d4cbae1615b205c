import { useState, type CSSProperties } from 'react';

import type { DocumentEntry } from '../../bridge/types';
import { useTexts } from '../../texts/providers';
import { themeVars } from '../theme';
import { DeleteBox, pressKeys, useCardAttention } from './card_parts';
import { DocumentThumbnail } from './document_thumbnail';
import { NameEditor } from './name_editor';

export interface DocumentCardProps {
  document: DocumentEntry;
  onPreview: () => void;
  onRename: (name: string) => void;
  onRemove: () => void;
}

const BADGE: CSSProperties = {
  position: 'absolute',
  padding: '2px 7px',
  borderRadius: 6,
  fontSize: 10.5,
  fontWeight: 700,
  letterSpacing: 0.4,
  background: 'rgba(0,0,0,0.55)',
  color: '#FFFFFF',
};

// A reference document: the whole card opens it in the bar.
export function DocumentCard({ document, onPreview, onRename, onRemove }: DocumentCardProps) {
  const texts = useTexts().documents;
  const attention = useCardAttention();
  const [pages, setPages] = useState(0);

  return (
    <div
      role="button"
      tabIndex={0}
      data-document-card={document.id}
      onClick={onPreview}
      onKeyDown={pressKeys(onPreview)}
      {...attention.handlers}
      style={{
        position: 'relative',
        borderRadius: 16,
        overflow: 'hidden',
        background: themeVars.cardBgSubtle,
        boxShadow: themeVars.shadowSoft,
        cursor: 'pointer',
        minWidth: 0,
      }}
    >
      <div
        style={{
          position: 'relative',
          height: 128,
          overflow: 'hidden',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          background: themeVars.track,
        }}
      >
        <DocumentThumbnail document={document} onPageCount={setPages} />
        <span data-kind-badge="" style={{ ...BADGE, top: 8, left: 8 }}>
          {document.kind === 'pdf' ? texts.badgePdf : texts.badgeImage}
        </span>
        {document.kind === 'pdf' && pages > 1 && (
          <span data-page-count="" style={{ ...BADGE, bottom: 8, right: 8, fontWeight: 600, letterSpacing: 0 }}>
            {texts.pageCount(pages)}
          </span>
        )}
      </div>
      {attention.shown && <DeleteBox label={texts.remove} confirmLabel={texts.deleteForGood} onConfirm={onRemove} />}
      <div style={{ padding: '12px 14px 14px', display: 'flex', flexDirection: 'column', gap: 4 }}>
        <NameEditor name={document.name} title={texts.rename} placeholder={texts.namePlaceholder} onRename={onRename} />
        <div
          data-trigger=""
          style={{ fontSize: 12.5, color: themeVars.textMuted, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}
        >
          "{texts.triggerPrefix}
          <b style={{ color: themeVars.textBody }}>{document.name}</b>"
        </div>
      </div>
    </div>
  );
}
