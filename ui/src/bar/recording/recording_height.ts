import { FOOTER_ROW, HEADER_ROW, TALL_ROW } from '../layout';

export const RECORDING_HEIGHT = 36 + HEADER_ROW + TALL_ROW + FOOTER_ROW + 16;
