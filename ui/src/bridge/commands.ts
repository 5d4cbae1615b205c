// Seed: the bridge's command wrappers (one per UI command) are written here.
export async function getLanguage(): Promise<'english' | 'spanish'> {
  return 'english';
}

export async function platform(): Promise<string> {
  return 'macos';
}
