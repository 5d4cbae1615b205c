// What both stand-in pages share: the bridge of the window host, and a line of text.
export function bridge() {
  return window.__nuvraBridge;
}

export function line(parent, text) {
  const element = document.createElement('p');
  element.textContent = text;
  parent.append(element);
  return element;
}
