export const comingSoon = {
  label: 'Coming soon',
};
