// The player page: fetches the game, starts the engine in a worker, draws
// its frames, feeds it keys, mouse and controllers through a
// SharedArrayBuffer, and shows its message boxes and its end over the game
// (docs/web.md, "The player").
'use strict';

(() => {
  // --- The input buffer ---------------------------------------------------
  // [0] events written, [1] flags (bit 0: close requested), [2..3] unused,
  // then a ring of 1024 events of four words: type, code, x, y.
  const RING = 1024;
  const EVENT = {keyDown: 1, keyUp: 2, mouseMove: 3, mouseDown: 4, mouseUp: 5, close: 6};
  const CLOSE_FLAG = 1;

  class InputBuffer {
    constructor() {
      this.sab = new SharedArrayBuffer(4 * (4 + 4 * RING));
      this.words = new Int32Array(this.sab);
    }
    push(type, code, x, y) {
      const words = this.words;
      const index = Atomics.load(words, 0);
      const base = 4 + 4 * (index % RING);
      Atomics.store(words, base, type);
      Atomics.store(words, base + 1, code | 0);
      Atomics.store(words, base + 2, x | 0);
      Atomics.store(words, base + 3, y | 0);
      Atomics.add(words, 0, 1);
      Atomics.notify(words, 0);
    }
    requestClose() {
      Atomics.or(this.words, 1, CLOSE_FLAG);
      this.push(EVENT.close, 0, 0, 0);
    }
  }

  // --- Keys ---------------------------------------------------------------
  // The engine's virtual key codes, as the native engine makes them of SDL's
  // key codes (engine/platform/VirtualKeys.cpp). Letters follow the
  // keyboard's layout, as SDL's key codes do; the other keys are taken by
  // their place on the keyboard.
  const KEY_CODES = {
    Backspace: 0x08, Tab: 0x09, NumpadClear: 0x0c, Enter: 0x0d, NumpadEnter: 0x0d,
    ShiftLeft: 0x10, ShiftRight: 0x10, ControlLeft: 0x11, ControlRight: 0x11,
    AltLeft: 0x12, AltRight: 0x12, Pause: 0x13, CapsLock: 0x14, Escape: 0x1b, Space: 0x20,
    PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26,
    ArrowRight: 0x27, ArrowDown: 0x28, Select: 0x29, PrintScreen: 0x2c, Insert: 0x2d,
    Delete: 0x2e, Help: 0x2f, MetaLeft: 0x5b, MetaRight: 0x5c, ContextMenu: 0x5d, Sleep: 0x5f,
    NumpadMultiply: 0x6a, NumpadAdd: 0x6b, NumpadSubtract: 0x6d, NumpadDecimal: 0x6e,
    NumpadDivide: 0x6f, NumLock: 0x90, ScrollLock: 0x91, Semicolon: 0xba, Equal: 0xbb,
    Comma: 0xbc, Minus: 0xbd, Period: 0xbe, Slash: 0xbf, Backquote: 0xc0, BracketLeft: 0xdb,
    Backslash: 0xdc, BracketRight: 0xdd, Quote: 0xde,
  };

  function virtualKey(event) {
    const code = event.code || '';
    let match = /^Key([A-Z])$/.exec(code);
    if (match) {
      const key = event.key && event.key.length === 1 ? event.key.toUpperCase() : '';
      return (key >= 'A' && key <= 'Z' ? key : match[1]).charCodeAt(0);
    }
    if ((match = /^Digit([0-9])$/.exec(code))) return 0x30 + Number(match[1]);
    if ((match = /^Numpad([0-9])$/.exec(code))) return 0x60 + Number(match[1]);
    if ((match = /^F([0-9]+)$/.exec(code))) {
      const n = Number(match[1]);
      return n >= 1 && n <= 24 ? 0x6f + n : 0;
    }
    return KEY_CODES[code] || 0;
  }

  // --- Controllers --------------------------------------------------------
  // As the native controller mapping (engine/platform/Gamepads.cpp): the
  // d-pad and the left stick as the arrows, A and Start as Enter, B as
  // Escape, X as Space, Y as Shift; only pads with the standard mapping, as
  // natively only those SDL knows a mapping for. A key held by several
  // sources goes down with the first and up with the last.
  const PAD_BUTTONS = {0: 0x0d, 9: 0x0d, 1: 0x1b, 2: 0x20, 3: 0x10, 12: 0x26, 13: 0x28,
    14: 0x25, 15: 0x27};
  const DEAD_ZONE = 0.25; // the joystick's: a quarter of the way from the centre

  class Pads {
    constructor(send) {
      this.send = send;
      this.held = new Map(); // pad index -> Map(source -> key)
      this.holders = new Map(); // key -> count
    }
    press(sources, source, key) {
      if (sources.has(source)) return;
      sources.set(source, key);
      const count = this.holders.get(key) || 0;
      this.holders.set(key, count + 1);
      if (count === 0) this.send(EVENT.keyDown, key);
    }
    release(sources, source) {
      if (!sources.has(source)) return;
      const key = sources.get(source);
      sources.delete(source);
      const count = this.holders.get(key) - 1;
      this.holders.set(key, count);
      if (count === 0) this.send(EVENT.keyUp, key);
    }
    axis(sources, index, value, low, high) {
      const direction = value < -DEAD_ZONE ? -1 : value > DEAD_ZONE ? 1 : 0;
      if (direction !== -1) this.release(sources, 'axis' + index + '-');
      if (direction !== 1) this.release(sources, 'axis' + index + '+');
      if (direction === -1) this.press(sources, 'axis' + index + '-', low);
      if (direction === 1) this.press(sources, 'axis' + index + '+', high);
    }
    poll() {
      const pads = this.standIn || (navigator.getGamepads ? navigator.getGamepads() : []);
      const seen = new Set();
      for (const pad of pads) {
        if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
        seen.add(pad.index);
        if (!this.held.has(pad.index)) this.held.set(pad.index, new Map());
        const sources = this.held.get(pad.index);
        for (const [button, key] of Object.entries(PAD_BUTTONS)) {
          const state = pad.buttons[button];
          if (state && state.pressed) this.press(sources, 'button' + button, key);
          else this.release(sources, 'button' + button);
        }
        if (pad.axes.length >= 2) {
          this.axis(sources, 0, pad.axes[0], 0x25, 0x27);
          this.axis(sources, 1, pad.axes[1], 0x26, 0x28);
        }
      }
      for (const [index, sources] of this.held) {
        if (seen.has(index)) continue;
        for (const source of [...sources.keys()]) this.release(sources, source);
        this.held.delete(index);
      }
    }
  }

  // --- The page -----------------------------------------------------------
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const stage = $('stage');
  const params = new URLSearchParams(location.search);
  const STOP_GRACE_MS = 1000; // for the engine to take the close before the worker ends

  let game = null; // {name, package, files}
  let run = null; // the running worker and what it said
  let config = null; // test mode
  let firstFrameMs = null;

  function showLoading(text, fraction) {
    $('loading').hidden = text === null;
    if (text === null) return;
    $('loading-text').textContent = text;
    const bar = $('progress');
    if (fraction === undefined) bar.removeAttribute('value');
    else bar.value = fraction;
  }

  // Message boxes and the game's end, one at a time, over the game.
  const boxes = [];
  function showBox(title, text, buttons) {
    boxes.push({title, text, buttons: buttons || [{label: 'OK'}]});
    if (boxes.length === 1) openBox();
  }
  function openBox() {
    const box = boxes[0];
    $('box-title').textContent = box.title;
    $('box-text').textContent = box.text;
    const row = $('box-buttons');
    row.textContent = '';
    for (const button of box.buttons) {
      const element = document.createElement('button');
      element.textContent = button.label;
      element.onclick = () => {
        boxes.shift();
        if (boxes.length) openBox();
        else $('overlay').hidden = true;
        if (button.action) button.action();
      };
      row.appendChild(element);
    }
    $('overlay').hidden = false;
    row.lastChild.focus();
  }

  // The screen scaled by the largest whole number that fits, at least 1.
  function fitCanvas() {
    const scale = Math.max(1, Math.floor(Math.min(stage.clientWidth / canvas.width,
        stage.clientHeight / canvas.height)));
    canvas.style.width = canvas.width * scale + 'px';
    canvas.style.height = canvas.height * scale + 'px';
  }
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', fitCanvas);

  let latestFrame = null;
  function drawFrames() {
    if (latestFrame) {
      const frame = latestFrame;
      latestFrame = null;
      if (canvas.width !== frame.width || canvas.height !== frame.height) {
        canvas.width = frame.width;
        canvas.height = frame.height;
        fitCanvas();
      }
      context.putImageData(
          new ImageData(new Uint8ClampedArray(frame.pixels), frame.width, frame.height), 0, 0);
    }
    if (run && !run.ended) pads.poll();
    requestAnimationFrame(drawFrames);
  }

  function send(type, code, x, y) {
    if (run && !run.ended) run.input.push(type, code, x, y);
  }
  const pads = new Pads((type, key) => send(type, key, 0, 0));

  // Keys the browser must not act on while the game has them; with Ctrl or
  // the Meta key held the browser keeps its shortcuts, and F11 its full screen.
  const heldKeys = new Set();
  function onKey(event) {
    if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement)
      return;
    if (!$('overlay').hidden) return;
    const key = virtualKey(event);
    if (!key) return;
    if (!event.ctrlKey && !event.metaKey && event.code !== 'F11') event.preventDefault();
    if (event.type === 'keydown') {
      heldKeys.add(key);
      send(EVENT.keyDown, key, event.altKey ? 1 : 0, event.repeat ? 1 : 0);
    } else {
      heldKeys.delete(key);
      send(EVENT.keyUp, key, 0, 0);
    }
  }
  window.addEventListener('keydown', onKey);
  window.addEventListener('keyup', onKey);
  // As SDL does when the window loses the focus: held keys go up.
  window.addEventListener('blur', () => {
    for (const key of heldKeys) send(EVENT.keyUp, key, 0, 0);
    heldKeys.clear();
  });

  function screenPoint(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
    const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
    return [Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1)];
  }
  canvas.addEventListener('mousemove', (event) => {
    const [x, y] = screenPoint(event);
    send(EVENT.mouseMove, 0, x, y);
  });
  for (const [name, type] of [['mousedown', EVENT.mouseDown], ['mouseup', EVENT.mouseUp]]) {
    canvas.addEventListener(name, (event) => {
      if (event.button > 2) return;
      const [x, y] = screenPoint(event);
      send(EVENT.mouseMove, 0, x, y);
      send(type, event.button, x, y);
      event.preventDefault();
    });
  }
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // Sound starts only after a gesture of the player's.
  const resumeAudio = () => {
    if (window.TalvexAudio && TalvexAudio.resume) TalvexAudio.resume();
  };
  window.addEventListener('keydown', resumeAudio, {once: true});
  window.addEventListener('pointerdown', resumeAudio, {once: true});

  // --- Fetching the game --------------------------------------------------
  // The response's bytes, reporting progress as bytes arrive.
  async function fetchBytes(url, progress) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const total = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !total) {
      const buffer = await response.arrayBuffer();
      progress(buffer.byteLength, buffer.byteLength);
      return buffer;
    }
    const reader = response.body.getReader();
    const bytes = new Uint8Array(total);
    let received = 0;
    const extra = [];
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      if (received + value.length <= total) bytes.set(value, received);
      else extra.push(value); // a wrong Content-Length (compressed transfer)
      received += value.length;
      progress(received, total);
    }
    if (!extra.length && received === total) return bytes.buffer;
    const whole = new Uint8Array(received);
    whole.set(bytes.subarray(0, Math.min(total, received)));
    let at = Math.min(total, received);
    for (const part of extra) {
      whole.set(part, at);
      at += part.length;
    }
    return whole.buffer;
  }

  // The game descriptor (game.json beside the page by default, or ?game=):
  // {"name": folder name, "package": "game.tpk"} or {"name", "files": [...],
  // "base": "folder/"}. A ?game= that names a .tpk is that package, and
  // without a descriptor the page plays game.tpk as the game "game".
  async function loadGame(source) {
    let descriptor = null;
    let base = new URL('.', location.href);
    if (source && /\.tpk$/i.test(source)) {
      const name = source.replace(/^.*\//, '').replace(/\.tpk$/i, '');
      descriptor = {name, package: source};
    } else {
      const url = new URL(source || 'game.json', location.href);
      const response = await fetch(url);
      if (response.ok) {
        descriptor = await response.json();
        base = new URL('.', url);
      } else if (source) {
        throw new Error(source + ': ' + response.status + ' ' + response.statusText);
      } else {
        descriptor = {name: 'game', package: 'game.tpk'};
      }
    }
    const name = String(descriptor.name || 'game');
    if (!/^[A-Za-z0-9._-]+$/.test(name) || /^\.+$/.test(name))
      throw new Error('The game\'s name "' + name + '" cannot be a folder name: it may hold ' +
          'letters, digits, ".", "_" and "-".');
    const title = descriptor.title || name;
    showLoading('Loading ' + title + '…', 0);
    if (Array.isArray(descriptor.files)) {
      const folder = new URL(descriptor.base || name + '/', base);
      const files = {};
      let done = 0;
      for (const path of descriptor.files) {
        files[path] = await fetchBytes(new URL(path, folder), () => {});
        showLoading('Loading ' + title + '…', ++done / descriptor.files.length);
      }
      return {name, files, package: null};
    }
    const packageUrl = new URL(descriptor.package || 'game.tpk', base);
    const bytes = await fetchBytes(packageUrl, (received, total) =>
      showLoading('Loading ' + title + '…', total ? received / total : undefined));
    return {name, files: {}, package: bytes};
  }

  // --- Saves --------------------------------------------------------------
  const saves = () => window.TalvexSaves || null;

  async function loadSaves(gameId) {
    if (!saves()) return {};
    try {
      return await saves().load(gameId);
    } catch (error) {
      console.warn('talvex: the saves could not be read:', error);
      return {};
    }
  }

  function storeSave(current, message) {
    current.saves.add(message.path);
    current.savesReceived++;
    if (!saves()) return;
    const bytes = message.bytes ? new Uint8Array(message.bytes) : null;
    current.storing.push(saves().store(message.game || game.name, message.path, bytes)
        .catch((error) => console.warn('talvex: ' + message.path + ' could not be kept:', error)));
  }

  // --- The worker ---------------------------------------------------------
  async function startGame() {
    const input = new InputBuffer();
    const worker = new Worker('worker.js');
    run = {worker, input, ended: false, stopped: false, exitCode: null, messages: [],
      stdout: [], stderr: [], files: {}, saves: new Set(), savesReceived: 0, storing: []};
    const current = run;
    worker.onmessage = (event) => onWorkerMessage(current, event.data);
    worker.onerror = (event) => {
      current.stderr.push('talvex: the worker failed: ' + (event.message || 'error'));
      endRun(current, 1);
    };
    const savedFiles = await loadSaves(game.name);
    worker.postMessage({
      t: 'start', sab: input.sab, game: game.name, package: game.package, files: game.files,
      saves: savedFiles, env: config ? config.env || {} : {},
      collect: config ? config.collect || [] : [], extraFiles: config ? config.extra || {} : {},
    });
    $('stop').disabled = false;
    $('restart').disabled = false;
    showLoading(null);
  }

  function onWorkerMessage(current, message) {
    // Saves also from a run that is ending: each is one the engine committed.
    if (message.t === 'save') {
      storeSave(current, message);
      return;
    }
    if (current !== run || current.ended) return;
    switch (message.t) {
    case 'frame':
      latestFrame = message;
      if (firstFrameMs === null) {
        firstFrameMs = performance.now();
        if (config && config.stopAfterMs !== undefined)
          setTimeout(stop, config.stopAfterMs);
        if (config && Array.isArray(config.events))
          for (const event of config.events)
            setTimeout(() => dispatchTestEvent(event), event.afterMs || 0);
      }
      break;
    case 'title':
      document.title = message.text;
      break;
    case 'message':
      current.messages.push({title: message.title, text: message.text});
      // The exit message is on the screen now and waits for a key; the
      // page says it again when the game has ended.
      if (message.exit) current.exitMessage = message.text;
      else showBox(message.title, message.text);
      break;
    case 'console':
      (message.stream === 'stdout' ? current.stdout : current.stderr).push(message.text);
      (message.stream === 'stdout' ? console.log : console.warn)(message.text);
      break;
    case 'audio':
      if (window.TalvexAudio) TalvexAudio.handle(message);
      break;
    case 'files':
      Object.assign(current.files, message.files);
      break;
    case 'exit':
      endRun(current, message.code);
      break;
    }
  }

  function endRun(current, exitCode) {
    if (current.ended) return;
    current.ended = true;
    current.exitCode = exitCode;
    const ended = endWorker(current);
    // A worker ended from outside said nothing more: its sounds stop here.
    if (window.TalvexAudio && typeof TalvexAudio.stopAll === 'function') TalvexAudio.stopAll();
    $('stop').disabled = true;
    // Reported once the worker's last saves have come and are kept, so a
    // test that opens the page again finds them.
    ended.then(() => Promise.allSettled(current.storing)).then(() => report(current));
    let text = current.stopped ? 'The game was stopped.' :
      exitCode === 0 || exitCode === null ? 'The game has ended.' :
      'The game has ended (exit code ' + exitCode + ').';
    if (current.exitMessage) text += '\n\n' + current.exitMessage;
    showBox('Talvex', text, [{label: 'Play again', action: restart}, {label: 'Close'}]);
  }

  // The engine's own close first (it writes the game's saves, as closing
  // the window does); a script that never returns to the engine cannot take
  // it, and the worker is ended after a grace period.
  function stop() {
    const current = run;
    if (!current || current.ended) return;
    current.stopped = true;
    $('stop').disabled = true;
    current.input.requestClose();
    setTimeout(() => endRun(current, null), STOP_GRACE_MS);
  }

  // The worker ended once the saves it already posted have come (a browser
  // drops the messages of a worker it ends).
  function endWorker(current) {
    const end = () => current.worker.terminate();
    if (saves() && saves().delivered)
      return saves().delivered(current.input.words, () => current.savesReceived).then(end, end);
    end();
    return Promise.resolve();
  }

  function restart() {
    if (run && !run.ended) {
      run.ended = true;
      endWorker(run);
    }
    boxes.length = 0;
    $('overlay').hidden = true;
    startGame().catch(fail);
  }

  // --- Test mode ----------------------------------------------------------
  function base64(buffer) {
    const bytes = new Uint8Array(buffer);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function report(current) {
    if (!config || !config.report || config.reported) return;
    config.reported = true;
    const files = {};
    for (const [path, buffer] of Object.entries(current.files)) files[path] = base64(buffer);
    const body = {
      exitCode: current.exitCode, stopped: current.stopped, messages: current.messages,
      stderr: current.stderr.join('\n'), stdout: current.stdout.join('\n'), files,
      firstFrameMs, saves: [...current.saves], canvas: canvas.toDataURL('image/png'),
    };
    fetch(config.report, {method: 'POST', headers: {'Content-Type': 'application/json'},
      body: JSON.stringify(body)}).catch((error) => console.warn('talvex: report:', error));
  }

  // A test's key, mouse or controller event, dispatched where the player's would
  // arrive, so it goes the page's whole way to the engine: {type: 'keydown'
  // or 'keyup', code, key, altKey, repeat} to the window, {type: 'mousemove',
  // 'mousedown' or 'mouseup', x, y (screen pixels), button} to the canvas.
  function dispatchTestEvent(event) {
    // A controller's state from now on, read where the Gamepad API's is
    // (a headless browser has no controller): {type: 'gamepad', buttons:
    // [indices held], axes: [x, y]}, or without buttons and axes none.
    if (event.type === 'gamepad') {
      pads.standIn = event.buttons || event.axes ? [{index: 0, connected: true,
        mapping: 'standard', axes: event.axes || [0, 0],
        buttons: Array.from({length: 17}, (_, i) => ({pressed: (event.buttons || []).includes(i)}))}]
        : [];
      return;
    }
    if (event.type === 'keydown' || event.type === 'keyup') {
      window.dispatchEvent(new KeyboardEvent(event.type, {code: event.code, key: event.key,
        altKey: !!event.altKey, repeat: !!event.repeat, bubbles: true, cancelable: true}));
      return;
    }
    const box = canvas.getBoundingClientRect();
    canvas.dispatchEvent(new MouseEvent(event.type, {
      clientX: box.left + ((event.x || 0) + 0.5) * box.width / canvas.width,
      clientY: box.top + ((event.y || 0) + 0.5) * box.height / canvas.height,
      button: event.button || 0, bubbles: true, cancelable: true}));
  }

  // ?config=<url>: {env, extraFiles: {path: url}, collect: [folders], report: url,
  // stopAfterMs, events: [{afterMs, type, ...}], game}.
  async function loadConfig(address) {
    const url = new URL(address, location.href);
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const loaded = await response.json();
    loaded.extra = {};
    for (const [path, fileUrl] of Object.entries(loaded.extraFiles || {}))
      loaded.extra[path] = await fetchBytes(new URL(fileUrl, url), () => {});
    return loaded;
  }

  // --- Start --------------------------------------------------------------
  function fail(error) {
    showLoading(null);
    const text = String(error && error.message ? error.message : error);
    console.error('talvex:', text);
    showBox('Talvex', text);
    if (config && config.report && !config.reported) {
      run = run || {exitCode: null, stopped: false, messages: [], stdout: [], stderr: [],
        files: {}, saves: new Set(), savesReceived: 0, storing: []};
      run.stderr.push(text);
      report(run);
    }
  }

  // Without the two headers the page is not cross-origin isolated and has no
  // SharedArrayBuffer: a service worker of the player's own adds them, and
  // the page loads once more under it.
  async function ensureIsolation() {
    if (self.crossOriginIsolated) {
      sessionStorage.removeItem('talvex-isolation-reload');
      return true;
    }
    if ('serviceWorker' in navigator && self.isSecureContext &&
        !sessionStorage.getItem('talvex-isolation-reload')) {
      await navigator.serviceWorker.register('service-worker.js');
      await navigator.serviceWorker.ready;
      sessionStorage.setItem('talvex-isolation-reload', '1');
      location.reload();
      return false;
    }
    throw new Error('This page cannot run the game: it is not cross-origin isolated. The ' +
        'server must send "Cross-Origin-Opener-Policy: same-origin" and ' +
        '"Cross-Origin-Embedder-Policy: require-corp", or the page must be served over ' +
        'https (or from localhost) so that its service worker can add them.');
  }

  function setUpButtons() {
    $('stop').onclick = stop;
    $('restart').onclick = restart;
    $('fullscreen').onclick = () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else stage.requestFullscreen().catch(() => {});
    };
    if (saves() && saves().exportFile) {
      $('export').hidden = false;
      $('export').onclick = async () => {
        try {
          const blob = await saves().exportFile(game.name);
          const link = document.createElement('a');
          link.href = URL.createObjectURL(blob);
          link.download = game.name + '-saves' +
            (blob.type === 'application/zip' ? '.zip' : blob.type === 'application/json' ? '.json' : '');
          link.click();
          setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        } catch (error) {
          showBox('Talvex', 'The saves could not be exported: ' + (error.message || error));
        }
      };
    }
    if (saves() && saves().importFile) {
      $('import').hidden = false;
      $('import').onclick = () => $('import-file').click();
      $('import-file').onchange = async () => {
        const file = $('import-file').files[0];
        $('import-file').value = '';
        if (!file) return;
        try {
          await saves().importFile(game.name, file);
          showBox('Talvex', 'The saves were imported. The game uses them when it starts again.',
              [{label: 'Restart now', action: restart}, {label: 'Later'}]);
        } catch (error) {
          showBox('Talvex', 'The saves could not be imported: ' + (error.message || error));
        }
      };
    }
    // Closing the tab is the engine's close too, as far as it gets.
    window.addEventListener('pagehide', () => {
      if (run && !run.ended) run.input.requestClose();
    });
  }

  async function main() {
    fitCanvas();
    requestAnimationFrame(drawFrames);
    // The test's configuration first, so that a page that cannot play
    // still reports why.
    if (params.get('config')) config = await loadConfig(params.get('config'));
    if (!(await ensureIsolation())) return;
    setUpButtons();
    game = await loadGame((config && config.game) || params.get('game'));
    await startGame();
  }

  main().catch(fail);
})();
