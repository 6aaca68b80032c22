// SPDX-License-Identifier: GPL-2.0-or-later
// The keys a touch screen lacks, drawn by the page beside or below the picture (never over
// it): the text screens' keys, the jump's, and the device's own keyboard for names.
'use strict';

// The PC's codes of the keys that type no character (the scan code in the high byte).
const SKYLEAP_PC_CODES = {
  Escape: 27, Enter: 13, Backspace: 8,
  ArrowUp: 72 << 8, ArrowDown: 80 << 8, ArrowLeft: 75 << 8, ArrowRight: 77 << 8,
  Home: 71 << 8, End: 79 << 8, Delete: 83 << 8, Insert: 82 << 8,
  PageUp: 73 << 8, PageDown: 81 << 8, F10: 68 << 8,
};

// `send` is { press(kind, value, code), release(code), pause() } of the page's key queue,
// where kind is 'pc' (value a PC code) or 'character' (value a Unicode character).
// Returns { showScreen(kind), arrange(width, height), shown() }.
function createTouchKeys(send) {
  // One key: [label, what it sends, classes]. What it sends is a DOM key name of
  // SKYLEAP_PC_CODES, a single character, 'Pause' or 'Letters' (the device's keyboard).
  const LAYOUTS = {
    // Menus and competition screens: numbers and Enter on one side, the screens' keys on the other.
    text: {
      columns: [3, 2],
      keys: [
        [['1', '1'], ['2', '2'], ['3', '3'], ['4', '4'], ['5', '5'], ['6', '6'],
         ['7', '7'], ['8', '8'], ['9', '9'], ['⌫', 'Backspace'], ['0', '0'], ['Enter', 'Enter']],
        [['Esc', 'Escape'], ['F10', 'F10'], ['T', 't'], ['S', 's'],
         ['↑', 'ArrowUp'], ['↓', 'ArrowDown'], ['Space', ' '], ['ABC', 'Letters']],
      ],
    },
    // The jump: the body's angle by one thumb, take-off and landing by the other.
    jump: {
      columns: [2, 2],
      keys: [
        [['←', 'ArrowLeft', 'big tall'], ['→', 'ArrowRight', 'big tall'],
         ['Esc', 'Escape'], ['F10', 'F10'], ['−', '-'], ['+', '+']],
        [['↑', 'ArrowUp', 'big wide tall'], ['T', 't', 'big'], ['R', 'r', 'big'],
         ['Pause', 'Pause', 'wide']],
      ],
    },
  };
  // The least room the keys need beside the picture (landscape) or below it (portrait), in
  // CSS pixels.
  const SIDE_ROOM = 150, BELOW_ROOM = 240;

  const panels = [document.getElementById('keys-a'), document.getElementById('keys-b')];
  const typed = document.getElementById('typed');
  const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  let shownKind = null;

  document.body.classList.toggle('touch', coarse || navigator.maxTouchPoints > 0);

  function build(kind) {
    const layout = LAYOUTS[kind];
    panels.forEach((panel, i) => {
      panel.replaceChildren(...layout.keys[i].map(([label, sends, classes]) =>
        makeKey(label, sends, classes)));
      panel.style.gridTemplateColumns = `repeat(${layout.columns[i]}, 1fr)`;
    });
  }

  function makeKey(label, sends, classes = '') {
    const key = document.createElement('button');
    key.type = 'button';
    key.textContent = label;
    key.className = label.length > 3 ? `${classes} word` : classes;
    key.dataset.sends = sends;
    key.setAttribute('aria-label', sends === 'Letters' ? 'Type letters' : label);
    key.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // keeps the focus (and the device's keyboard) where it is
      if (sends === 'Letters') return;
      key.setPointerCapture(event.pointerId);
      key.classList.add('down');
      if (sends === 'Pause') send.pause();
      else if (sends in SKYLEAP_PC_CODES) send.press('pc', SKYLEAP_PC_CODES[sends], `touch-${sends}`);
      else send.press('character', sends.codePointAt(0), `touch-${sends}`);
    });
    const up = () => {
      if (!key.classList.contains('down')) return;
      key.classList.remove('down');
      send.release(`touch-${sends}`);
    };
    key.addEventListener('pointerup', up);
    key.addEventListener('pointercancel', up);
    key.addEventListener('lostpointercapture', up);
    // The device's keyboard comes up only for a focus given within the tap itself.
    if (sends === 'Letters') key.addEventListener('click', () => typed.focus());
    return key;
  }

  // What the device's keyboard typed into the input: each character as a key typed and let go
  // (keys with a name of their own, Enter and Backspace, come as key events).
  typed.addEventListener('input', () => {
    for (const character of typed.value) {
      send.press('character', character.codePointAt(0), 'touch-letters');
      send.release('touch-letters');
    }
    typed.value = '';
  });

  return {
    // The screen the game shows: 'text' or 'jump'.
    showScreen(kind) {
      if (kind === shownKind) return;
      shownKind = kind;
      if (kind === 'jump') typed.blur();
      build(kind);
    },
    shown: () => document.body.classList.contains('touch'),
    toggle() {
      document.body.classList.toggle('touch');
    },
    // Places the keys in a room of width x height CSS pixels (the page less its controls) and
    // returns the rectangle left to the picture: beside it when the room is wider than the
    // 4:3 picture needs, below it otherwise.
    arrange(width, height) {
      if (!this.shown()) return { left: 0, top: 0, width, height };
      const landscape = width > height;
      if (landscape) {
        const pictureWidth = Math.min(width - 2 * SIDE_ROOM, height * 4 / 3);
        const side = (width - pictureWidth) / 2;
        place(panels[0], 0, 0, side, height);
        place(panels[1], width - side, 0, side, height);
        return { left: side, top: 0, width: pictureWidth, height };
      }
      const pictureHeight = Math.min(height - BELOW_ROOM, width * 3 / 4);
      const below = height - pictureHeight;
      place(panels[0], 0, pictureHeight, width / 2, below);
      place(panels[1], width / 2, pictureHeight, width / 2, below);
      return { left: 0, top: 0, width, height: pictureHeight };
    },
  };
}

function place(element, left, top, width, height) {
  Object.assign(element.style, {
    left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px`,
  });
}
