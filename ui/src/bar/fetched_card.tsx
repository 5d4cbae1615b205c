// A card whose script is fetched the first time the bar shows it. Nothing is drawn until the script has
// arrived, a moment later; the bar's window already has the card's size. React's own lazy loading is not
// used: it holds back what a suspended card shows after the script arrives on a timer of its own.
import { createElement, useEffect, useState, type ComponentType } from 'react';

export function fetchedOnFirstShow<P extends object>(load: () => Promise<ComponentType<P>>): ComponentType<P> {
  let card: ComponentType<P> | null = null;
  let arriving: Promise<void> | null = null;
  return function FetchedCard(props: P) {
    const [, setArrived] = useState(card !== null);
    useEffect(() => {
      if (card !== null) return;
      let shown = true;
      arriving ??= load().then((loaded) => {
        card = loaded;
      });
      arriving.then(
        () => {
          if (shown) setArrived(true);
        },
        () => {
          // The script is part of the program: a failure leaves the card empty, and the next showing
          // asks again.
          arriving = null;
        },
      );
      return () => {
        shown = false;
      };
    }, []);
    return card === null ? null : createElement(card, props);
  };
}
