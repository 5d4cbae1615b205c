// Which answers the cloud history card shows.
import type { CloudHistoryItem, CloudProvider } from '../../bridge/types';

export interface CloudHistoryFilters {
  // As typed, matched in lower case.
  search: string;
  provider: CloudProvider | 'all';
  // Empty: any.
  tag: string;
}

// The provider and the tag; the search text is not a filter.
export function activeCloudFilterCount(filters: CloudHistoryFilters): number {
  return Number(filters.provider !== 'all') + Number(filters.tag !== '');
}

export function filterCloudHistory(items: readonly CloudHistoryItem[], filters: CloudHistoryFilters): CloudHistoryItem[] {
  const query = filters.search.toLowerCase();
  return items.filter(
    (item) =>
      (filters.provider === 'all' || item.provider === filters.provider) &&
      (filters.tag === '' || item.tag === filters.tag) &&
      ((item.instruction ?? '').toLowerCase().includes(query) || (item.text ?? '').toLowerCase().includes(query)),
  );
}

// The distinct tags of the loaded answers, sorted.
export function cloudHistoryTags(items: readonly CloudHistoryItem[]): string[] {
  const tags = new Set<string>();
  for (const item of items) if (item.tag) tags.add(item.tag);
  return [...tags].sort();
}
