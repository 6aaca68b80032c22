// SPDX-License-Identifier: GPL-2.0-or-later
// The page that runs Hobrik's Skyleap in the browser: it keeps the game's records in
// IndexedDB, lays out the game directory, and serves the browser device (keys, sleeps, the
// picture, the screen's text, the speaker, the end of a run).
'use strict';

(() => {
  const RECORD_FILES = ['topten.hob', 'config.hob'];
  const GAME_DIR = '/game';
  const ASSETS_DIR = '/assets';  // the supplied files, embedded in the program

  // DOM key names of the keys that type no character, as the PC's codes (the scan code in the
  // high byte). Keys missing here stay with the browser (F5, F11, F12, Tab, ...).
  const PC_KEYS = {
    Escape: 27, Enter: 13, Backspace: 8,
    ArrowUp: 72 << 8, ArrowDown: 80 << 8, ArrowLeft: 75 << 8, ArrowRight: 77 << 8,
    Home: 71 << 8, End: 79 << 8, Delete: 83 << 8, Insert: 82 << 8,
    PageUp: 73 << 8, PageDown: 81 << 8, F10: 68 << 8,
  };
  const KEY = { PcKey: 1, Character: 2, Release: 3, ReleaseAll: 4, Break: 5 };

  const element = (id) => document.getElementById(id);
  const canvas = element('screen');
  const display = element('display');
  const cursor = element('cursor');
  const stage = element('stage');
  const screenText = element('screen-text');
  const status = element('status');
  const notice = element('notice');

  // What tests and the benchmark read: the state of the run, the times of the pictures, the
  // speaker's tones in order and the speaker itself.
  const watch = window.skyleap = { state: 'loading', exitCode: null, pictureTimes: [], tones: [] };

  // ---- Records: the game's two data files in IndexedDB, both written in one transaction.
  const records = {
    database: null,
    loaded: new Map(),  // name -> bytes as the game found them at the start of a run

    async open() {
      try {
        this.database = await new Promise((resolve, reject) => {
          const request = indexedDB.open('skyleap', 1);
          request.onupgradeneeded = () => request.result.createObjectStore('files');
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
          request.onblocked = () => reject(new Error('blocked'));
        });
      } catch (error) {
        this.database = null;
        showNotice('Records will not be kept: this browser window does not let the page store them.');
      }
    },

    // The kept files, by name; those never saved are missing.
    async read() {
      const kept = new Map();
      if (!this.database) return kept;
      try {
        const store = this.database.transaction('files').objectStore('files');
        await Promise.all(RECORD_FILES.map((name) => new Promise((resolve, reject) => {
          const request = store.get(name);
          request.onsuccess = () => {
            if (request.result instanceof Uint8Array) kept.set(name, request.result);
            resolve();
          };
          request.onerror = () => reject(request.error);
        })));
      } catch (error) {
        showNotice('The kept records cannot be read: the game starts from the supplied files.');
        kept.clear();
      }
      return kept;
    },

    // Keeps the files the game has rewritten: all of them or, should that fail, none.
    async keep(changed) {
      if (!this.database || changed.size === 0) return;
      try {
        await new Promise((resolve, reject) => {
          const transaction = this.database.transaction('files', 'readwrite');
          const store = transaction.objectStore('files');
          for (const [name, bytes] of changed) store.put(bytes, name);
          transaction.oncomplete = resolve;
          transaction.onerror = transaction.onabort = () => reject(transaction.error);
        });
      } catch (error) {
        showNotice('The records could not be kept in this browser.');
      }
    },
  };

  function showNotice(text) {
    if (!notice.textContent) notice.textContent = text;
  }

  // ---- The game directory: the supplied files, the player's records over them.
  function layOutGameDirectory(FS, kept) {
    FS.mkdir(GAME_DIR);
    for (const name of FS.readdir(ASSETS_DIR)) {
      if (name === '.' || name === '..') continue;
      const bytes = kept.get(name) || FS.readFile(`${ASSETS_DIR}/${name}`);
      FS.writeFile(`${GAME_DIR}/${name}`, bytes);
    }
    records.loaded = new Map();
    for (const name of RECORD_FILES) records.loaded.set(name, readGameFile(FS, name));
    FS.chdir(GAME_DIR);
  }

  function readGameFile(FS, name) {
    try {
      return FS.readFile(`${GAME_DIR}/${name}`);
    } catch (error) {
      return null;  // the game has removed or never had it
    }
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return a === b;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // ---- Keyboard: queued for the device, which takes them as the program polls.
  const keyQueue = [];
  const physicalKeys = new Map();  // KeyboardEvent.code -> a small number
  let wake = null;  // ends the device's sleep early

  function queueKey(kind, value = 0, code = '') {
    if (!physicalKeys.has(code)) physicalKeys.set(code, physicalKeys.size + 1);
    keyQueue.push([kind, value, physicalKeys.get(code)]);
    if (wake) wake();
  }

  function isBreak(event) {
    return event.ctrlKey && (event.key === 'Pause' || event.key === 'Cancel' || event.code === 'Pause');
  }

  // The single character a key types, or null for named keys and browser shortcuts.
  function typedCharacter(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ((event.ctrlKey || event.altKey || event.metaKey) && !altGraph) return null;
    const characters = [...event.key];
    return characters.length === 1 ? characters[0].codePointAt(0) : null;
  }

  window.addEventListener('keydown', (event) => {
    speaker.start();
    if (watch.state !== 'running') return;
    if (isBreak(event)) {
      event.preventDefault();
      queueKey(KEY.Break);
      return;
    }
    const pc = event.ctrlKey || event.altKey || event.metaKey ? undefined : PC_KEYS[event.key];
    const character = pc === undefined ? typedCharacter(event) : null;
    if (pc === undefined && character === null) return;
    event.preventDefault();
    if (event.repeat) return;  // the PC repeats a held key at its own rate
    if (pc !== undefined) queueKey(KEY.PcKey, pc, event.code);
    else queueKey(KEY.Character, character, event.code);
  }, true);
  window.addEventListener('keyup', (event) => {
    if (watch.state === 'running') queueKey(KEY.Release, 0, event.code);
  }, true);
  window.addEventListener('blur', () => {
    if (watch.state === 'running') queueKey(KEY.ReleaseAll);
  });

  // ---- Speaker: a square wave, allowed to sound once the player has pressed a key.
  const speaker = {
    audio: null, oscillator: null, gain: null, hertz: 0,
    start() {
      if (this.audio) return;
      const AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) return;
      try {
        this.audio = new AudioContext();
        this.oscillator = this.audio.createOscillator();
        this.oscillator.type = 'square';
        this.gain = this.audio.createGain();
        this.gain.gain.value = 0;
        this.oscillator.connect(this.gain).connect(this.audio.destination);
        this.oscillator.start();
        this.tone(this.hertz);
      } catch (error) {
        this.audio = null;  // no sound: the game plays silently
      }
    },
    tone(hertz) {
      this.hertz = hertz;
      watch.tones.push(hertz);
      if (watch.tones.length > 1000) watch.tones.splice(0, 500);
      if (!this.audio) return;
      const now = this.audio.currentTime;
      if (hertz > 0) this.oscillator.frequency.setValueAtTime(hertz, now);
      this.gain.gain.setValueAtTime(hertz > 0 ? 0.06 : 0, now);
    },
  };

  watch.speaker = speaker;

  // ---- Picture: the device's pixels, handed to the painter (skyleap-painter.js), which runs
  // in a worker holding the canvas where the browser has such canvases.
  const pictureSize = { width: canvas.width, height: canvas.height };
  const paint = startPainter();

  // Returns paint(width, height, firstRow, endRow, rows), which takes over `rows`.
  function startPainter() {
    if (canvas.transferControlToOffscreen && window.Worker) {
      const worker = new Worker('skyleap-painter.js');
      worker.onerror = () => failed('the picture cannot be shown (skyleap-painter.js)');
      const offscreen = canvas.transferControlToOffscreen();
      worker.postMessage({ canvas: offscreen }, [offscreen]);
      return (width, height, firstRow, endRow, rows) => {
        worker.postMessage({ width, height, firstRow, endRow, rows }, [rows.buffer]);
      };
    }
    return createPainter(canvas.getContext('2d', { alpha: false }));
  }

  function fitCanvas() {
    // As large as fits, 4:3 and centred. Nearest-neighbour scaling by a whole number keeps
    // every column equally wide: the picture shrinks to such a size when that costs it less
    // than a tenth of its width.
    const ratio = window.devicePixelRatio || 1;
    const room = { width: stage.clientWidth * ratio, height: stage.clientHeight * ratio };
    let width = Math.floor(Math.min(room.width, room.height * 4 / 3));
    const whole = width - width % pictureSize.width;
    if (whole >= width * 0.9) width = whole;
    width = Math.max(4, width - width % 4);
    const height = width * 3 / 4;
    Object.assign(display.style, {
      width: `${width / ratio}px`, height: `${height / ratio}px`,
      left: `${(room.width - width) / 2 / ratio}px`, top: `${(room.height - height) / 2 / ratio}px`,
    });
  }
  window.addEventListener('resize', fitCanvas);

  // Calls `callback` after `milliseconds`, which the browser cuts to whole milliseconds: asked
  // for the nearest whole number, the call comes within half a millisecond either side of its
  // time (the device counts on that). The scheduler's delayed tasks, where there are any, are
  // not held to the 4 ms that a chain of timeouts gets. Nothing is cancelled: a sleep that a
  // key ended ignores its call, which costs less than aborting it.
  function later(callback, milliseconds) {
    const delay = Math.round(milliseconds);
    if (window.scheduler && window.scheduler.postTask) scheduler.postTask(callback, { delay });
    else setTimeout(callback, delay);
  }

  // ---- One run of the game.
  let compiled = null;  // the compiled program, kept for a new run

  const device = {
    nextKey(heap, at) {
      const event = keyQueue.shift();
      if (!event) return 0;
      heap.set(event, at);
      return 1;
    },
    sleep(milliseconds) {
      if (keyQueue.length) return Promise.resolve();
      return new Promise((resolve) => {
        const done = () => {
          if (wake !== done) return;  // a key ended this sleep before its time
          wake = null;
          resolve();
        };
        wake = done;
        later(done, milliseconds);
      });
    },
    // Rows [firstRow, endRow) of the picture changed.
    picture(heap, pixels, width, height, firstRow, endRow) {
      watch.pictureTimes.push(performance.now());
      if (watch.pictureTimes.length > 20000) watch.pictureTimes.splice(0, 10000);
      const resized = pictureSize.width !== width || pictureSize.height !== height;
      if (resized) {
        Object.assign(pictureSize, { width, height });
        fitCanvas();
      }
      if (endRow <= firstRow && !resized) return;
      const rowBytes = width * 4;
      const rows = heap.slice(pixels + firstRow * rowBytes,
                              pixels + Math.max(firstRow, endRow) * rowBytes);
      paint(width, height, firstRow, endRow, rows);
      if (endRow <= firstRow) return;
      if (watch.state === 'loading') begin();
    },
    cursor(visible, column, row, colour) {
      // The VGA's underline cursor: the cell's last two lines of sixteen.
      Object.assign(cursor.style, {
        display: visible ? 'block' : 'none',
        left: `${column * 100 / 80}%`, top: `${(row * 16 + 14) * 100 / 400}%`,
        width: `${100 / 80}%`, height: `${2 * 100 / 400}%`,
        background: `#${colour.toString(16).padStart(6, '0')}`,
      });
    },
    screenText(text) {
      screenText.textContent = text;
    },
    tone(hertz) {
      speaker.tone(hertz);
    },
    // The program ends: the records it saved (at "Exit to Dos" only) are kept; once it has
    // printed its final screen and returned, the page shows that.
    async finished(FS) {
      const program = currentProgram;
      program.programEnd().then((code) => ended(code, program.finalText), failed);
      speaker.tone(0);
      const changed = new Map();
      for (const name of RECORD_FILES) {
        const bytes = readGameFile(FS, name);
        if (bytes && !sameBytes(bytes, records.loaded.get(name))) changed.set(name, bytes);
      }
      await records.keep(changed);
    },
  };

  function begin() {
    watch.state = 'running';
    status.textContent = "Hobrik's Skyleap";
  }

  function instantiateWasm(imports, receive) {
    if (!compiled) {
      compiled = fetch('skyleap.wasm').then((response) => {
        if (!response.ok) throw new Error(`skyleap.wasm: ${response.status}`);
        return WebAssembly.compileStreaming(response);
      });
    }
    compiled.then((module) => WebAssembly.instantiate(module, imports)
      .then((instance) => receive(instance, module)))
      .catch((error) => {
        compiled = null;  // a new start fetches it again
        failed(error);
      });
    return {};
  }

  let currentProgram = null;

  async function run() {
    const finalText = [];
    keyQueue.length = 0;
    element('ending').style.display = 'none';
    display.style.display = '';
    watch.state = 'loading';
    watch.exitCode = null;
    const kept = await records.read();
    currentProgram = null;
    createSkyleap({
      page: device,
      finalText,
      arguments: [],
      print: (line) => finalText.push(line),
      printErr: (line) => console.warn(line),
      instantiateWasm,
      onRuntimeInitialized() {
        currentProgram = this;
        layOutGameDirectory(this.FS, kept);
      },
      onAbort: (what) => failed(what),
    }).catch(failed);
  }

  // After the run: the final text screen, as the other devices print it, and a new start.
  function ended(code, finalText) {
    watch.state = 'ended';
    watch.exitCode = code;
    speaker.tone(0);
    element('final-text').textContent = finalText.join('\n');
    screenText.textContent = finalText.join('\n');
    display.style.display = 'none';
    element('ending').style.display = 'flex';
    status.textContent = code === 0 ? 'The game has ended.' : `The game has ended (exit code ${code}).`;
    element('again').focus();
  }

  // The program could not be loaded or stopped on an error of its own: said, with a new start.
  function failed(error) {
    if (watch.state === 'failed') return;
    watch.state = 'failed';
    speaker.tone(0);
    status.textContent = `The game stopped: ${error}`;
    element('final-text').textContent = `The game stopped: ${error}`;
    display.style.display = 'none';
    element('ending').style.display = 'flex';
  }

  element('again').addEventListener('click', (event) => {
    event.currentTarget.blur();
    run();
  });
  element('break').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (watch.state === 'running') queueKey(KEY.Break);
  });
  element('copy').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (navigator.clipboard) navigator.clipboard.writeText(screenText.textContent).catch(() => {});
  });
  // Leaving the page while a run goes on loses what it has not saved: the browser asks first.
  window.addEventListener('beforeunload', (event) => {
    if (watch.state !== 'running') return;
    event.preventDefault();
    event.returnValue = '';
  });

  fitCanvas();
  records.open().then(run);
})();
