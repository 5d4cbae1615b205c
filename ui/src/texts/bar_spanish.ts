// The bar's sections in Spanish, a script of their own that the bar fetches only when it runs in Spanish.
import { cloudErrors } from './spanish/cloud_errors';
import { overlay } from './spanish/overlay';
import { recordings } from './spanish/recordings';
import { tasks } from './spanish/tasks';
import type { BarTexts } from './texts';

export const barSpanish: BarTexts = { overlay, cloudErrors, tasks, recordings };
