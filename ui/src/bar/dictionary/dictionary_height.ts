import { FOOTER_ROW, HEADER_ROW, INPUT_HEIGHT } from '../layout';

// Two labelled fields between the header and the footer.
export const DICTIONARY_HEIGHT = 36 + HEADER_ROW + 2 * (INPUT_HEIGHT + 20) + FOOTER_ROW + 3 * 8;
