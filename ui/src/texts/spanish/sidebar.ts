import type { sidebar as englishSidebar } from '../english/sidebar';

export const sidebar: typeof englishSidebar = {
  home: 'Inicio',
  tasks: 'Tareas',
  reminders: 'Recordatorios',
  notes: 'Notas',
  recordings: 'Grabaciones',
  insights: 'Estadísticas',
  dictionary: 'Diccionario',
  snippets: 'Fragmentos',
  mail: 'Correo y WhatsApp',
  documents: 'Documentos',
  cloud: 'Kovi Nube',
  settings: 'Configuración',
  commands: 'Comandos',
};
