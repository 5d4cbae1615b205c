// Marks an element (and its children) as a place from which the user drags the window; the window
// shell starts the drag for a press on such an element.
export const DRAG_REGION = { 'data-drag-region': '' } as const;
