// The pages name their icons by words of their own; each word maps to one outline glyph, so the glyph
// behind a word can change in one place.
import type { CSSProperties } from 'react';
import {
  AppWindow,
  Bell,
  Bluetooth,
  Book,
  ChartColumn,
  Check,
  ChevronDown,
  ChevronUp,
  Circle,
  Cloud,
  CodeXml,
  Copy,
  CornerDownLeft,
  Download,
  File,
  Flame,
  Funnel,
  GripVertical,
  House,
  Info,
  Keyboard,
  ListChecks,
  Lock,
  Mail,
  Mic,
  Paperclip,
  Pencil,
  Plus,
  Redo2,
  Scan,
  Search,
  Settings,
  ShieldCheck,
  Shuffle,
  SquareTerminal,
  Tag,
  Undo2,
  X,
  type LucideIcon,
} from 'lucide-react';
import { WhatsAppGlyph } from './whatsapp_glyph';

export const ICONS = {
  home: House,
  insights: ChartColumn,
  dictionary: Book,
  snippets: CodeXml,
  tasks: ListChecks,
  transforms: Shuffle,
  notes: Pencil,
  settings: Settings,
  search: Search,
  plus: Plus,
  close: X,
  mic: Mic,
  bluetooth: Bluetooth,
  info: Info,
  filter: Funnel,
  tag: Tag,
  commands: SquareTerminal,
  enter: CornerDownLeft,
  undo: Undo2,
  redo: Redo2,
  copy: Copy,
  check: Check,
  chevronUp: ChevronUp,
  chevronDown: ChevronDown,
  bell: Bell,
  record: Circle,
  download: Download,
  app: AppWindow,
  mail: Mail,
  whatsapp: WhatsAppGlyph,
  clip: Paperclip,
  shield: ShieldCheck,
  flame: Flame,
  grip: GripVertical,
  lock: Lock,
  keyboard: Keyboard,
  cloud: Cloud,
  screenshot: Scan,
  file: File,
} as const satisfies Record<string, LucideIcon>;

export type IconName = keyof typeof ICONS;

export interface IconProps {
  name: IconName;
  size?: number;
  strokeWidth?: number;
  style?: CSSProperties;
}

export function Icon({ name, size = 18, strokeWidth = 1.7, style }: IconProps) {
  const Glyph = ICONS[name];
  // An icon beside text in a flex row keeps its size when the text runs long.
  return <Glyph size={size} strokeWidth={strokeWidth} style={{ flexShrink: 0, ...style }} />;
}
