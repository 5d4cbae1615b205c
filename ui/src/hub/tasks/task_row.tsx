import { useState, type PointerEvent } from 'react';

import type { TaskItem } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { useTexts } from '../../texts/providers';
import { themeVars } from '../theme';
import { DueControl } from './due_control';
import { EditableText } from './editable_text';
import { iconButtonStyle } from './field_style';

type GripHandler = (event: PointerEvent<HTMLButtonElement>) => void;

// The pointer handlers of a row's grip; only rows that can be dragged have them.
export interface GripHandlers {
  onPointerDown: GripHandler;
  onPointerMove: GripHandler;
  onPointerUp: GripHandler;
  onPointerCancel: GripHandler;
}

export interface TaskRowProps {
  task: TaskItem;
  onToggle: () => void;
  onEdit: (text: string) => void;
  onRemove: () => void;
  onSetDue: (dueTs: number | null) => void;
  grip?: GripHandlers;
  // The row is being dragged: it keeps its grip shown.
  dragging?: boolean;
}

// One task of the tasks and reminders pages: grip, check box, text, due time and remove.
export function TaskRow({ task, onToggle, onEdit, onRemove, onSetDue, grip, dragging = false }: TaskRowProps) {
  const texts = useTexts().tasks;
  const [hovered, setHovered] = useState(false);
  const [dueOpen, setDueOpen] = useState(false);
  const showTools = hovered || dragging;
  return (
    <div
      data-task-row={task.id}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      style={{
        position: 'relative',
        // The open pop-over lies over the rows below.
        zIndex: dueOpen ? 20 : undefined,
        display: 'flex',
        alignItems: 'center',
        gap: 10,
        minHeight: 44,
        boxSizing: 'border-box',
        padding: '7px 10px',
        borderRadius: 10,
        background: showTools && !dragging ? themeVars.hover : 'transparent',
        transition: 'background 120ms ease',
      }}
    >
      {grip && (
        <button
          type="button"
          title={texts.dragToReorder}
          aria-label={texts.dragToReorder}
          data-grip=""
          {...grip}
          style={{
            ...iconButtonStyle(20),
            marginLeft: -4,
            marginRight: -4,
            cursor: dragging ? 'grabbing' : 'grab',
            touchAction: 'none',
            visibility: showTools ? 'visible' : 'hidden',
          }}
        >
          <Icon name="grip" size={15} />
        </button>
      )}
      <button
        type="button"
        role="checkbox"
        aria-checked={task.done}
        title={task.done ? texts.markNotDone : texts.markDone}
        onClick={onToggle}
        style={{
          display: 'inline-flex',
          alignItems: 'center',
          justifyContent: 'center',
          flexShrink: 0,
          width: 20,
          height: 20,
          padding: 0,
          borderRadius: 6,
          border: `1.5px solid ${task.done ? themeVars.accent : themeVars.borderStrong}`,
          background: task.done ? themeVars.accent : 'transparent',
          color: themeVars.onAccent,
          cursor: 'pointer',
        }}
      >
        {task.done && <Icon name="check" size={13} strokeWidth={2.6} />}
      </button>
      <div style={{ flex: 1, minWidth: 0, fontSize: 14, lineHeight: 1.4 }}>
        <EditableText
          text={task.text}
          onCommit={onEdit}
          style={task.done ? { color: themeVars.textFaint, textDecoration: 'line-through' } : { color: themeVars.textBody }}
        />
      </div>
      <DueControl dueTs={task.due_ts} rowHovered={hovered} open={dueOpen} onOpenChange={setDueOpen} onSetDue={onSetDue} />
      <button
        type="button"
        title={texts.remove}
        aria-label={texts.remove}
        disabled={dueOpen}
        onClick={onRemove}
        style={{ ...iconButtonStyle(), visibility: hovered && !dueOpen ? 'visible' : 'hidden' }}
      >
        <Icon name="close" size={15} />
      </button>
    </div>
  );
}
