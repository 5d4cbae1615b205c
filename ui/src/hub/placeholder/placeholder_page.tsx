import { useTexts } from '../../texts/providers';
import { PageHeader } from '../components/page_header';
import type { HubPageKey } from '../pages';

// Stands in for a page that is not built yet: its sidebar name and a short note.
export function PlaceholderPage({ page }: { page: HubPageKey }) {
  const texts = useTexts();
  return <PageHeader title={texts.sidebar[page]} sub={texts.comingSoon.label} />;
}
