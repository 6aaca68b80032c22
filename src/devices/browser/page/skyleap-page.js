// SPDX-License-Identifier: GPL-2.0-or-later
// The page that runs Hobrik's Skyleap in the browser: it keeps the game's records in
// IndexedDB, lays out the game directory, and serves the browser device (keys, sleeps, the
// picture, the screen's text, the speaker, the end of a run). One tab of a browser plays at a
// time; after the first visit the service worker (skyleap-sw.js) starts the page offline.
'use strict';

(() => {
  const RECORD_FILES = ['topten.hob', 'config.hob'];
  const GAME_DIR = '/game';
  const ASSETS_DIR = '/assets';  // the supplied files, embedded in the program
  const KEY = { PcKey: 1, Character: 2, Release: 3, ReleaseAll: 4, Break: 5, Pause: 6, Help: 7 };

  const buildInfo = document.querySelector('meta[name="skyleap-build"]');
  const BUILD = buildInfo.content;
  const PROGRAM_BYTES = Number(buildInfo.dataset.programBytes) || 0;

  const element = (id) => document.getElementById(id);
  const canvas = element('screen');
  const display = element('display');
  const cursor = element('cursor');
  const stage = element('stage');
  const screenText = element('screen-text');
  const status = element('status');
  const notice = element('notice');
  const askBreak = element('ask-break');
  const help = element('help');
  const speakerMark = element('speaker-mark');

  // What tests and the benchmark read: the state of the run, the times of the pictures, the
  // speaker's tones in order, the speaker itself, the files offered for download, and how
  // often the speaker mark came up.
  const watch = window.skyleap = {
    state: 'loading', exitCode: null, pictureTimes: [], tones: [], downloads: new Map(),
    screen: 'text', paused: false, help: false, hint: '', speakerMarks: 0,
  };

  function showNotice(text) {
    if (!notice.textContent) notice.textContent = text;
  }

  // ---- Records: the game's two data files in IndexedDB, both written in one transaction.
  // Files the game could not read are kept aside under "damaged/NAME"; files of a save that
  // could not be stored wait in `unsaved` for another try, and the next run starts from them.
  const records = {
    database: null,
    loaded: new Map(),  // name -> bytes as the game found them at the start of a run
    unsaved: new Map(),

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

    // The kept files, by name, with those still unsaved over them; those never saved are missing.
    async read() {
      const kept = new Map();
      if (this.database) {
        try {
          const store = this.database.transaction('files').objectStore('files');
          await Promise.all(RECORD_FILES.map((name) => request(store.get(name)).then((bytes) => {
            if (bytes instanceof Uint8Array) kept.set(name, bytes);
          })));
        } catch (error) {
          showNotice('The kept records cannot be read: the game starts from the supplied files.');
          kept.clear();
        }
      }
      for (const [name, bytes] of this.unsaved) kept.set(name, bytes);
      return kept;
    },

    // Stores `changed` (name -> bytes; null removes) in one transaction: all of it or nothing.
    async store(changed) {
      if (!this.database) throw new Error('no storage');
      await new Promise((resolve, reject) => {
        const transaction = this.database.transaction('files', 'readwrite');
        const files = transaction.objectStore('files');
        for (const [name, bytes] of changed) {
          if (bytes) files.put(bytes, name);
          else files.delete(name);
        }
        transaction.oncomplete = resolve;
        transaction.onerror = transaction.onabort = () => reject(transaction.error);
      });
    },

    // Keeps the files the game has rewritten; true when they are kept (or there is nothing to
    // keep). What could not be kept waits for saveAgain().
    async keep(changed) {
      for (const [name, bytes] of changed) this.unsaved.set(name, bytes);
      return this.saveAgain();
    },

    async saveAgain() {
      if (!this.database || this.unsaved.size === 0) return true;
      try {
        await this.store(this.unsaved);
        this.unsaved.clear();
        return true;
      } catch (error) {
        return false;
      }
    },

    // Moves the stored `name` aside (as damaged/NAME), so that the game starts from the
    // supplied file; the other stored files stay.
    async setAside(name, bytes) {
      this.unsaved.delete(name);
      await this.store(new Map([[`damaged/${name}`, bytes], [name, null]]));
    },
  };

  function request(idbRequest) {
    return new Promise((resolve, reject) => {
      idbRequest.onsuccess = () => resolve(idbRequest.result);
      idbRequest.onerror = () => reject(idbRequest.error);
    });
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
    watchFiles(FS, kept);
  }

  // The page reads whatever the game wrote, whatever permissions it gave the file.
  function readGameFile(FS, name) {
    const strict = FS.ignorePermissions;
    FS.ignorePermissions = true;
    try {
      return FS.readFile(`${GAME_DIR}/${name}`);
    } catch (error) {
      return null;  // the game has removed or never had it
    } finally {
      FS.ignorePermissions = strict;
    }
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return a === b;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // ---- What the program does with its files: every file it writes besides the data files
  // (a screen saved with S, the statistics) is offered as a download once closed; the stored
  // data file it read last is the one to blame should it stop on a run-time error.
  const run = { readStored: null, stored: new Map(), typed: false };

  function watchFiles(FS, kept) {
    run.stored = kept;
    run.readStored = null;
    run.typed = false;
    const written = new Set();
    const { open, write, close, rename } = FS;
    // The name of a file directly in the game directory (`path` as the program gave it, from
    // the current directory), or null.
    const gameFile = (path) => {
      const full = path.startsWith('/') ? path : `${FS.cwd()}/${path}`;
      const name = full.startsWith(`${GAME_DIR}/`) ? full.slice(GAME_DIR.length + 1).replace(/^(\.\/)+/, '') : null;
      return name && !name.includes('/') ? name : null;
    };
    const offered = (name) => name && !name.startsWith('.') && !RECORD_FILES.includes(name);
    FS.open = (path, flags, ...rest) => {
      const stream = open(path, flags, ...rest);
      const name = gameFile(stream.path || '');
      if (name && kept.has(name) && (typeof flags !== 'number' || (flags & 3) !== 1)) run.readStored = name;
      return stream;
    };
    FS.write = (stream, ...rest) => {
      if (stream.path) written.add(stream.path);
      return write(stream, ...rest);
    };
    FS.close = (stream) => {
      const path = stream.path;
      close(stream);
      if (written.delete(path) && offered(gameFile(path))) offerDownload(FS, gameFile(path));
    };
    FS.rename = (from, to) => {
      rename(from, to);
      if (offered(gameFile(to))) offerDownload(FS, gameFile(to));
    };
  }

  function offerDownload(FS, name) {
    const bytes = readGameFile(FS, name);
    if (!bytes) return;
    const downloads = element('downloads');
    const old = watch.downloads.get(name);
    if (old) {
      URL.revokeObjectURL(old.href);
      old.remove();
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    link.textContent = `Download ${name}`;
    link.title = `The file ${name} the game has written`;
    downloads.append(link);
    watch.downloads.set(name, link);
  }

  // ---- Keyboard: queued for the device, which takes them as the program polls.
  const keyQueue = [];
  const physicalKeys = new Map();  // KeyboardEvent.code (or an on-screen key) -> a small number
  let wake = null;  // ends the device's sleep early

  function queueKey(kind, value = 0, code = '') {
    if (!physicalKeys.has(code)) physicalKeys.set(code, physicalKeys.size + 1);
    keyQueue.push([kind, value, physicalKeys.get(code)]);
    if (kind === KEY.PcKey || kind === KEY.Character) run.typed = true;
    if (kind !== KEY.Release && kind !== KEY.ReleaseAll) showPaused(kind === KEY.Pause || kind === KEY.Help);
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

  const playing = () => watch.state === 'running' && !askBreak.open;

  window.addEventListener('keydown', (event) => {
    speaker.start();
    if (!playing()) return;
    if (isBreak(event)) {
      event.preventDefault();
      queueKey(KEY.Break);
      return;
    }
    if (event.key === 'Pause' && !event.ctrlKey) {
      event.preventDefault();
      if (!event.repeat) queueKey(KEY.Pause);
      return;
    }
    // F1, the browser's own help elsewhere, shows the game's keys: the device holds the game.
    if (event.key === 'F1' && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      if (!event.repeat) queueKey(KEY.Help);
      return;
    }
    const pc = event.ctrlKey || event.altKey || event.metaKey ? undefined : SKYLEAP_PC_CODES[event.key];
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
  // A jump left alone in a hidden tab would go on without its player: it pauses, and the
  // first key or tap after the player's return goes on (as after the Pause key).
  document.addEventListener('visibilitychange', () => {
    if (document.hidden && playing() && watch.screen === 'jump' && !watch.paused) {
      queueKey(KEY.ReleaseAll);
      queueKey(KEY.Pause);
    }
  });

  function showPaused(paused) {
    if (paused === watch.paused) return;
    watch.paused = paused;
    showStatus();
  }

  // The status line while the game runs: paused, or the device's hint (F1 at "Ready...").
  function showStatus() {
    if (watch.state !== 'running') return;
    if (watch.paused) status.textContent = 'Paused: a key or a tap goes on';
    else status.textContent = watch.hint ? `Hobrik's Skyleap \u2014 ${watch.hint}` : "Hobrik's Skyleap";
  }

  // ---- What the device shows outside the game's own screen: the keys over the picture (F1)
  // and its hint in the status line.
  function showOverlays(helpText, hint) {
    watch.help = helpText !== '';
    watch.hint = hint;
    help.hidden = !watch.help;
    if (watch.help) help.textContent = helpText;
    showStatus();
  }
  element('show-help').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (playing() && !watch.help) queueKey(KEY.Help);
  });

  // A tone that is not heard (no audio yet, the page's sound off) is shown by a mark beside the
  // picture for the tone's length, and long enough to be seen.
  const SHORTEST_MARK_MS = 300;
  const mark = {
    since: 0, timer: 0,
    tone(hertz, heard) {
      clearTimeout(this.timer);
      if (hertz > 0 && !heard) {
        if (speakerMark.hidden) ++watch.speakerMarks;
        speakerMark.hidden = false;
        this.since = performance.now();
      } else if (!speakerMark.hidden) {
        const left = this.since + SHORTEST_MARK_MS - performance.now();
        this.timer = setTimeout(() => { speakerMark.hidden = true; }, Math.max(0, left));
      }
    },
  };

  // The on-screen keys of a touch screen (skyleap-touch.js).
  const touch = createTouchKeys({
    press(kind, value, code) {
      if (playing()) queueKey(kind === 'pc' ? KEY.PcKey : KEY.Character, value, code);
    },
    release(code) {
      if (watch.state === 'running') queueKey(KEY.Release, 0, code);
    },
    pause() {
      if (playing()) queueKey(KEY.Pause);
    },
  });

  // ---- Speaker: a square wave, allowed to sound once the player has pressed a key or tapped.
  // A second of silence suspends it, so that no audio is rendered while nothing sounds.
  const SILENCE_BEFORE_SUSPENDING_MS = 1000;
  const speaker = {
    audio: null, oscillator: null, gain: null, hertz: 0, allowed: false, quiet: 0, muted: false,
    heard() {
      return !this.muted && this.allowed;
    },
    setMuted(muted) {
      this.muted = muted;
      this.tone(this.hertz);
    },
    start() {
      if (this.audio) {
        if (!this.allowed) this.wake();
        return;
      }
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
        this.wake();
      } catch (error) {
        this.audio = null;  // no sound: the game plays silently
      }
    },
    wake() {
      clearTimeout(this.quiet);
      this.quiet = 0;
      this.audio.resume().then(() => {
        this.allowed = true;
        this.tone(this.hertz);
      }, () => {});
    },
    tone(hertz) {
      this.hertz = hertz;
      if (!this.audio || !this.allowed) return;
      if (hertz > 0 && (this.audio.state !== 'running' || this.quiet)) {
        clearTimeout(this.quiet);
        this.quiet = 0;
        if (this.audio.state !== 'running') this.audio.resume().catch(() => {});
      }
      const now = this.audio.currentTime;
      if (hertz > 0) this.oscillator.frequency.setValueAtTime(hertz, now);
      this.gain.gain.setValueAtTime(hertz > 0 && !this.muted ? 0.06 : 0, now);
      if (hertz === 0 && !this.quiet && this.audio.state === 'running') {
        this.quiet = setTimeout(() => {
          this.quiet = 0;
          if (this.hertz === 0) this.audio.suspend().catch(() => {});
        }, SILENCE_BEFORE_SUSPENDING_MS);
      }
    },
  };
  watch.speaker = speaker;
  element('sound').addEventListener('click', (event) => {
    event.currentTarget.blur();
    speaker.setMuted(!speaker.muted);
    event.currentTarget.textContent = speaker.muted ? 'Sound off' : 'Sound on';
    event.currentTarget.setAttribute('aria-pressed', String(speaker.muted));
  });
  // A tap allows sound where it ends (browsers count a touch as the player's only then).
  for (const type of ['pointerdown', 'pointerup', 'touchend']) {
    window.addEventListener(type, () => speaker.start(), true);
  }

  // ---- Picture: the device's pixels and cursor, handed to the painter (skyleap-painter.js),
  // which runs in a worker holding the canvases where the browser has such canvases.
  const pictureSize = { width: canvas.width, height: canvas.height };
  const painter = startPainter();

  // Returns { show(width, height, firstRow, endRow, rows), which takes over `rows`, and
  // cursor(visible, column, row, colour) }.
  function startPainter() {
    if (canvas.transferControlToOffscreen && window.Worker) {
      try {
        const worker = new Worker(`skyleap-painter.js?v=${BUILD}`);
        worker.onerror = () => failed('the picture cannot be shown (skyleap-painter.js)');
        const offscreen = canvas.transferControlToOffscreen();
        const cursorCanvas = cursor.transferControlToOffscreen();
        worker.postMessage({ canvas: offscreen, cursorCanvas }, [offscreen, cursorCanvas]);
        return {
          show(width, height, firstRow, endRow, rows) {
            worker.postMessage({ width, height, firstRow, endRow, rows }, [rows.buffer]);
          },
          cursor(visible, colour) {
            worker.postMessage({ cursor: { visible, colour } });
          },
        };
      } catch (error) {
        // No worker here: the page paints.
      }
    }
    watch.cursorTurns = 0;
    return createPainter(canvas.getContext('2d', { alpha: false }), cursor.getContext('2d'),
                         () => ++watch.cursorTurns);
  }

  function fitCanvas() {
    // As large as the room beside the keys allows, 4:3 and centred. Nearest-neighbour scaling
    // by a whole number keeps every column equally wide: the picture shrinks to such a size
    // when that costs it less than a tenth of its width.
    const ratio = window.devicePixelRatio || 1;
    const area = touch.arrange(stage.clientWidth, stage.clientHeight);
    const room = { width: area.width * ratio, height: area.height * ratio };
    let width = Math.floor(Math.min(room.width, room.height * 4 / 3));
    const whole = width - width % pictureSize.width;
    if (whole >= width * 0.9) width = whole;
    width = Math.max(4, width - width % 4);
    const height = width * 3 / 4;
    const portrait = area.height < stage.clientHeight;  // the keys below: the picture at the top
    Object.assign(display.style, {
      width: `${width / ratio}px`, height: `${height / ratio}px`,
      left: `${area.left + (room.width - width) / 2 / ratio}px`,
      top: `${area.top + (portrait ? 0 : (room.height - height) / 2 / ratio)}px`,
    });
    placeSpeakerMark(area, display.getBoundingClientRect());
  }

  // The speaker mark beside the picture, never over it: to its right, or below it, where the
  // room beside the keys leaves space; else in the line of controls.
  const MARK_ROOM = 32;
  function placeSpeakerMark(area, picture) {
    const place = (left, top) => {
      stage.append(speakerMark);
      speakerMark.classList.remove('in-controls');
      Object.assign(speakerMark.style, { left: `${left}px`, top: `${top}px` });
    };
    const stageBox = stage.getBoundingClientRect();
    const right = picture.right - stageBox.left, bottom = picture.bottom - stageBox.top;
    if (area.left + area.width - right >= MARK_ROOM) {
      place(right + 4, picture.top - stageBox.top);
    } else if (area.top + area.height - bottom >= MARK_ROOM) {
      place(right - MARK_ROOM + 4, bottom + 4);
    } else {
      speakerMark.classList.add('in-controls');
      speakerMark.style.left = speakerMark.style.top = '';
      element('controls').insertBefore(speakerMark, status);
    }
  }
  window.addEventListener('resize', fitCanvas);
  element('touch-keys').addEventListener('click', (event) => {
    event.currentTarget.blur();
    touch.toggle();
    fitCanvas();
  });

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

  // ---- The page holds the game while it asks the player something (Ctrl-Break's question):
  // the device's sleep ends only when the question is answered, and says for how long it held.
  const hold = {
    since: 0, released: null, release: null, hertz: 0,
    begin() {
      if (this.released) return;
      this.since = performance.now();
      this.released = new Promise((resolve) => { this.release = resolve; });
    },
    end() {
      if (!this.released) return;
      const held = performance.now() - this.since;
      this.released = null;
      this.release(held);
    },
  };

  // ---- One run of the game.
  let compiled = null;  // the compiled program, kept for a new run

  const device = {
    nextKey(heap, at) {
      const event = keyQueue.shift();
      if (!event) return 0;
      heap.set(event, at);
      return 1;
    },
    // Returns the milliseconds for which the page held the game (0 mostly).
    async sleep(milliseconds) {
      if (!keyQueue.length) {
        await new Promise((resolve) => {
          const done = () => {
            if (wake !== done) return;  // a key ended this sleep before its time
            wake = null;
            resolve();
          };
          wake = done;
          later(done, milliseconds);
        });
      }
      return hold.released ? hold.released : 0;
    },
    // Rows [firstRow, endRow) of the picture changed.
    picture(heap, pixels, width, height, firstRow, endRow) {
      watch.pictureTimes.push(performance.now());
      if (watch.pictureTimes.length > 20000) watch.pictureTimes.splice(0, 10000);
      const resized = pictureSize.width !== width || pictureSize.height !== height;
      if (resized) {
        Object.assign(pictureSize, { width, height });
        watch.screen = width === 320 ? 'jump' : 'text';
        touch.showScreen(watch.screen);
        fitCanvas();
      }
      if (endRow <= firstRow && !resized) return;
      const rowBytes = width * 4;
      const rows = heap.slice(pixels + firstRow * rowBytes,
                              pixels + Math.max(firstRow, endRow) * rowBytes);
      painter.show(width, height, firstRow, endRow, rows);
      if (endRow <= firstRow) return;
      if (watch.state === 'loading') begin();
    },
    // The VGA's underline cursor, the cell's last two lines of sixteen: placed by the page,
    // blinked by the painter.
    cursor(visible, column, row, colour) {
      watch.cursor = { visible, column, row };
      Object.assign(cursor.style, {
        display: visible ? 'block' : 'none',
        left: `${column * 100 / 80}%`, top: `${(row * 16 + 14) * 100 / 400}%`,
      });
      painter.cursor(visible, colour);
    },
    screenText(text) {
      screenText.textContent = text;
    },
    overlays: showOverlays,
    tone(hertz) {
      watch.tones.push(hertz);
      if (watch.tones.length > 1000) watch.tones.splice(0, 500);
      speaker.tone(hertz);
      mark.tone(hertz, speaker.heard());
    },
    // The program ends: the records it saved (at "Exit to Dos" only) are kept; once it has
    // printed its final screen and returned, the page shows that.
    async finished(FS) {
      const program = currentProgram;
      const kept = new Promise((resolve) => { run.kept = resolve; });
      program.programEnd().then((code) => kept.then((saved) => ended(code, program.finalText, saved)),
                                failed);
      speaker.tone(0);
      const changed = new Map();
      for (const name of RECORD_FILES) {
        const bytes = readGameFile(FS, name);
        if (bytes && !sameBytes(bytes, records.loaded.get(name))) changed.set(name, bytes);
      }
      run.kept(await records.keep(changed));
    },
  };

  function begin() {
    watch.state = 'running';
    status.textContent = "Hobrik's Skyleap";
    startOffline();
  }

  // Fetches the program with its progress on the page, and compiles it while it arrives. The
  // response is handed on as WebAssembly whatever type the server gave it.
  function instantiateWasm(imports, receive) {
    if (!compiled) {
      compiled = fetch(`skyleap.wasm?v=${BUILD}`).then((response) => {
        if (!response.ok) throw new Error(`skyleap.wasm: ${response.status}`);
        return WebAssembly.compileStreaming(new Response(counted(response.body), {
          headers: { 'Content-Type': 'application/wasm' },
        }));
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

  function counted(body) {
    let received = 0;
    const kib = (bytes) => Math.round(bytes / 1024);
    return body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        received += chunk.length;
        status.textContent = PROGRAM_BYTES
          ? `Loading the game: ${kib(received)} of ${kib(PROGRAM_BYTES)} KiB`
          : `Loading the game: ${kib(received)} KiB`;
        controller.enqueue(chunk);
      },
    }));
  }

  let currentProgram = null;

  async function start() {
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

  // After the run: the final text screen, as the other devices print it, a new start, and
  // what went wrong with the records.
  function ended(code, finalText, saved) {
    watch.state = 'ended';
    watch.exitCode = code;
    speaker.tone(0);
    mark.tone(0, true);
    showPaused(false);
    showOverlays('', '');
    element('final-text').textContent = finalText.join('\n');
    screenText.textContent = finalText.join('\n');
    display.style.display = 'none';
    element('ending').style.display = 'flex';
    status.textContent = code === 0 ? 'The game has ended.' : `The game has ended (exit code ${code}).`;
    // A run-time error before the player typed anything is the start's: the stored file the
    // game read last is what it could not read.
    const damaged = code !== 0 && code !== 255 && !run.typed ? run.readStored : null;
    if (!saved) {
      problem('The records could not be kept in this browser. They are still here: save them ' +
              'again, or play on from them.', 'save-again');
    } else if (damaged) {
      problem(`The game cannot read its stored file ${damaged}. Start from the supplied ` +
              `${damaged}: the stored one is kept aside (and offered as a download), the other ` +
              'records stay.', 'start-supplied');
      element('start-supplied').textContent = `Start from the supplied ${damaged}`;
      element('start-supplied').dataset.file = damaged;
    } else {
      problem(null);
    }
    (saved && damaged ? element('start-supplied') : element('again')).focus();
  }

  function problem(text, button = null) {
    element('problem').hidden = !text;
    element('problem').textContent = text || '';
    for (const id of ['save-again', 'start-supplied']) element(id).hidden = id !== button;
  }

  // The program could not be loaded or stopped on an error of its own: said, with a new start.
  function failed(error) {
    if (watch.state === 'failed') return;
    watch.state = 'failed';
    speaker.tone(0);
    mark.tone(0, true);
    help.hidden = true;
    status.textContent = `The game stopped: ${error}`;
    element('final-text').textContent = `The game stopped: ${error}`;
    problem(null);
    display.style.display = 'none';
    element('ending').style.display = 'flex';
  }

  element('again').addEventListener('click', (event) => {
    event.currentTarget.blur();
    start();
  });
  element('save-again').addEventListener('click', async (event) => {
    event.currentTarget.blur();
    if (await records.saveAgain()) {
      problem(null);
      status.textContent = 'The records are kept.';
    } else {
      status.textContent = 'The records could not be kept this time either.';
    }
  });
  element('start-supplied').addEventListener('click', async (event) => {
    const name = event.currentTarget.dataset.file;
    event.currentTarget.blur();
    const bytes = run.stored.get(name);
    try {
      await records.setAside(name, bytes);
    } catch (error) {
      status.textContent = `The stored ${name} could not be set aside.`;
      return;
    }
    offerBytes(`${name}.damaged`, bytes);
    start();
  });

  function offerBytes(name, bytes) {
    offerDownload({ readFile: () => bytes }, name);
  }

  // Ctrl-Break ends the run with nothing saved: the page asks first, the game held meanwhile.
  element('break').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (!playing()) return;
    hold.begin();
    hold.hertz = speaker.hertz;
    speaker.tone(0);  // silent while the question is open
    askBreak.returnValue = 'back';
    askBreak.showModal();
  });
  askBreak.addEventListener('close', () => {
    if (askBreak.returnValue === 'end') queueKey(KEY.Break);
    else speaker.tone(hold.hertz);
    hold.end();
  });
  element('copy').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (navigator.clipboard) navigator.clipboard.writeText(screenText.textContent).catch(() => {});
  });
  // Leaving the page while a run goes on loses what it has not saved: the browser asks first.
  window.addEventListener('beforeunload', (event) => {
    if (watch.state !== 'running' && records.unsaved.size === 0) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // ---- Offline: once the game has started, the service worker keeps this build for visits
  // without a network, and looks for a new build at every visit.
  function startOffline() {
    if (!('serviceWorker' in navigator) || startOffline.done) return;
    startOffline.done = true;
    navigator.serviceWorker.register('skyleap-sw.js')
      .then((registration) => registration.update()).catch(() => {});
  }

  // ---- One tab plays: another one says so, and starts once the first is closed.
  async function playInOneTab(play) {
    if (!navigator.locks) {
      play();
      return;
    }
    const forever = new Promise(() => {});
    const got = await navigator.locks.request('skyleap-game', { ifAvailable: true }, (lock) => {
      if (!lock) return false;
      play();
      return forever;
    });
    if (got !== false) return;
    watch.state = 'elsewhere';
    display.style.display = 'none';
    element('ending').style.display = 'flex';
    element('final-text').textContent = "Hobrik's Skyleap is open in another tab or window of " +
      'this browser.\nOne of them plays at a time: this one starts when the other is closed.';
    element('again').hidden = true;
    problem(null);
    status.textContent = 'The game is open elsewhere.';
    navigator.locks.request('skyleap-game', () => {
      element('again').hidden = false;
      play();
      return forever;
    });
  }

  if (location.protocol === 'file:') return;  // said by the page itself
  touch.showScreen('text');
  fitCanvas();
  playInOneTab(() => records.open().then(start));
})();
