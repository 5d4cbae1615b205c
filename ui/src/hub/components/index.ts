// The building blocks every hub page is made of.
export { downloadPercent, formatByteSize } from './byte_size';
export { Callout } from './callout';
export { Card } from './card';
export { CollapsibleTip } from './collapsible_tip';
export { CommandModeControl, useCommandMode } from './command_mode';
export { ConfirmButton } from './confirm_button';
export { HubButton } from './hub_button';
export { type CommandMode } from './local_memory';
export { ModelDownloadRow } from './model_download_row';
export { isModelMissing, useModelStatus } from './model_status';
export { PageHeader } from './page_header';
export { QuotedText } from './quoted_text';
export { SegmentedControl } from './segmented_control';
export { useStatsPoll } from './stats_poll';
export { StatusDot } from './status_dot';
