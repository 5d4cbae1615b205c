import { useRef, useState, type PointerEvent } from 'react';

import { addTask, editTask, removeTask, reorderTask, setTaskDone, setTaskDue } from '../../bridge/commands';
import type { TaskItem } from '../../bridge/types';
import { useTexts } from '../../texts/providers';
import { Card } from '../components/card';
import { HubButton } from '../components/hub_button';
import { PageHeader } from '../components/page_header';
import { themeVars } from '../theme';
import { CommandTip } from './command_tip';
import { dragTarget, rowShift } from './drag_order';
import { fieldStyle, textButtonStyle } from './field_style';
import { thenReload, useTaskList } from './task_list';
import { TaskRow, type GripHandlers } from './task_row';

// The height of a row whose container cannot be measured.
const FALLBACK_ROW_HEIGHT = 44;

interface Drag {
  id: number;
  startIndex: number;
  startY: number;
  deltaY: number;
  rowHeight: number;
}

export function TasksPage({ onOpenCommands }: { onOpenCommands: () => void }) {
  const texts = useTexts().tasks;
  const { tasks, reload } = useTaskList();
  const run = thenReload(reload);
  const [draft, setDraft] = useState('');
  const [showCompleted, setShowCompleted] = useState(false);
  const [dragState, setDrag] = useState<Drag | null>(null);
  // The drag as the pointer handlers last left it; state alone would lag a move behind.
  const dragNow = useRef<Drag | null>(null);
  const containers = useRef(new Map<number, HTMLDivElement>());

  const open = tasks.filter((task) => !task.done);
  const done = tasks.filter((task) => task.done);
  // A drag whose task a reload took out of the open list (done or removed elsewhere) has lost its grip and
  // will see no pointer release; the other rows must not stay shifted for it.
  const drag = dragState !== null && open.some((task) => task.id === dragState.id) ? dragState : null;

  const add = () => {
    const text = draft.trim();
    if (text === '') return;
    setDraft('');
    run(addTask(text));
  };

  const moveDrag = (next: Drag | null) => {
    dragNow.current = next;
    setDrag(next);
  };

  const gripFor = (task: TaskItem, index: number): GripHandlers => {
    const finish = (event: PointerEvent<HTMLButtonElement>) => {
      if (event.currentTarget.hasPointerCapture(event.pointerId)) event.currentTarget.releasePointerCapture(event.pointerId);
      const current = dragNow.current;
      if (!current || current.id !== task.id) return;
      const target = dragTarget(current.startIndex, current.deltaY, current.rowHeight, open.length);
      moveDrag(null);
      if (target !== current.startIndex) run(reorderTask(current.id, target));
    };
    return {
      onPointerDown: (event) => {
        event.preventDefault();
        event.currentTarget.setPointerCapture(event.pointerId);
        const measured = containers.current.get(task.id)?.getBoundingClientRect().height ?? 0;
        moveDrag({
          id: task.id,
          startIndex: index,
          startY: event.clientY,
          deltaY: 0,
          rowHeight: measured > 0 ? measured : FALLBACK_ROW_HEIGHT,
        });
      },
      onPointerMove: (event) => {
        const current = dragNow.current;
        if (!current || current.id !== task.id) return;
        moveDrag({ ...current, deltaY: event.clientY - current.startY });
      },
      onPointerUp: finish,
      onPointerCancel: finish,
    };
  };

  const rowActions = (task: TaskItem) => ({
    onToggle: () => run(setTaskDone(task.id, !task.done)),
    onEdit: (text: string) => run(editTask(task.id, text)),
    onRemove: () => run(removeTask(task.id)),
    onSetDue: (dueTs: number | null) => run(setTaskDue(task.id, dueTs)),
  });

  const target = drag ? dragTarget(drag.startIndex, drag.deltaY, drag.rowHeight, open.length) : 0;

  return (
    <div style={{ maxWidth: 1100 }}>
      <PageHeader title={texts.pageTitle} sub={texts.pageSub} />
      <div style={{ display: 'flex', flexDirection: 'column', gap: 18 }}>
        <CommandTip
          storageKey="tasks-voice-tip"
          create={{ heading: texts.createATask, saying: texts.trySayingNewTask, typing: texts.tryTypingNewTask }}
          open={{ heading: texts.openYourTasks, saying: texts.trySayingOpenTasks, typing: texts.tryTypingOpenTasks }}
          onOpenCommands={onOpenCommands}
        />
        <div style={{ display: 'flex', gap: 8 }}>
          <input
            value={draft}
            placeholder={texts.addTaskPlaceholder}
            onChange={(event) => setDraft(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter') add();
            }}
            style={{ ...fieldStyle, flex: 1, minWidth: 0 }}
          />
          <HubButton onClick={add} style={{ height: 40 }}>
            {texts.addTask}
          </HubButton>
        </div>
        <Card padding={open.length > 0 ? 8 : 22}>
          <div data-open-tasks="">
            {tasks.length === 0 ? (
              <EmptyText text={texts.emptyList} />
            ) : open.length === 0 ? (
              <EmptyText text={texts.emptyOpen} />
            ) : (
              open.map((task, index) => {
                const dragged = drag?.id === task.id;
                const shift = drag && !dragged ? rowShift(index, drag.startIndex, target) * drag.rowHeight : 0;
                const offset = dragged ? drag.deltaY : shift;
                return (
                  <div
                    key={task.id}
                    ref={(node) => {
                      if (node) containers.current.set(task.id, node);
                      else containers.current.delete(task.id);
                    }}
                    style={{
                      position: 'relative',
                      transform: offset !== 0 ? `translateY(${offset}px)` : undefined,
                      transition: dragged ? 'none' : 'transform 150ms ease',
                      ...(dragged
                        ? { zIndex: 5, background: themeVars.raised, borderRadius: 10, boxShadow: themeVars.shadow }
                        : {}),
                    }}
                  >
                    <TaskRow task={task} {...rowActions(task)} grip={gripFor(task, index)} dragging={dragged} />
                  </div>
                );
              })
            )}
          </div>
        </Card>
        {done.length > 0 && (
          <div style={{ display: 'flex', flexDirection: 'column', gap: 10 }}>
            <div>
              <button type="button" onClick={() => setShowCompleted(!showCompleted)} style={textButtonStyle}>
                {showCompleted ? texts.hideCompleted(done.length) : texts.showCompleted(done.length)}
              </button>
            </div>
            {showCompleted && (
              <Card padding={8}>
                <div data-done-tasks="">
                  {done.map((task) => (
                    <TaskRow key={task.id} task={task} {...rowActions(task)} />
                  ))}
                </div>
              </Card>
            )}
          </div>
        )}
      </div>
    </div>
  );
}

export function EmptyText({ text }: { text: string }) {
  return <div style={{ fontSize: 13.5, color: themeVars.textMuted, textAlign: 'center' }}>{text}</div>;
}
