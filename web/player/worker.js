// The player's worker: runs the engine (talvex.js/.wasm) to its end. The
// page posts one `start` message; everything else goes from here to the
// page by postMessage, which the page receives even while the engine
// blocks in Atomics.wait on the page's input buffer (docs/web.md).
'use strict';

importScripts('talvex.js');
// The saves' half in the worker (TalvexSaveFlush), when the player has it:
// without it the stored saves are still written, but nothing is kept.
try {
  importScripts('saveflush.js');
} catch (e) {
  // a player folder without saves
}

const ROOT = '/talvex';

// A .tpk package's members: {name: Uint8Array}. The header is 64 bytes
// (".tpk", a version, the member count at byte 6), then per member its name
// length, a word left unused, size, offset and the name.
function readPackage(buffer) {
  const bytes = new Uint8Array(buffer);
  const view = new DataView(buffer);
  const members = {};
  if (bytes.length < 64 || String.fromCharCode(...bytes.subarray(0, 4)) !== '.tpk')
    throw new Error('not a package');
  const count = view.getUint32(6, true);
  let position = 64;
  for (let i = 0; i < count && position + 16 <= bytes.length; ++i) {
    const nameLength = view.getUint32(position, true);
    const size = view.getUint32(position + 8, true);
    const offset = view.getUint32(position + 12, true);
    position += 16;
    if (nameLength > bytes.length - position || offset + size > bytes.length) break;
    let name = new TextDecoder().decode(bytes.subarray(position, position + nameLength));
    position += nameLength;
    const zero = name.indexOf('\0');
    if (zero >= 0) name = name.slice(0, zero);
    members[name] = bytes.subarray(offset, offset + size);
  }
  return members;
}

function writeFile(FS, path, data) {
  const parts = path.split('/').filter((part) => part !== '');
  let folder = '';
  for (const part of parts.slice(0, -1)) {
    folder += '/' + part;
    try {
      FS.mkdir(folder);
    } catch (e) {
      // already there
    }
  }
  FS.writeFile(path, data instanceof Uint8Array ? data : new Uint8Array(data));
}

// Every file below `folder`: {path: ArrayBuffer}.
function collectFiles(FS, folder, files) {
  let names;
  try {
    names = FS.readdir(folder);
  } catch (e) {
    return;
  }
  for (const name of names) {
    if (name === '.' || name === '..' || name === '.keep') continue;
    const path = folder.replace(/\/$/, '') + '/' + name;
    const mode = FS.stat(path).mode;
    if (FS.isDir(mode)) collectFiles(FS, path, files);
    else if (FS.isFile(mode)) files[path] = FS.readFile(path).slice().buffer;
  }
}

// A game-relative name that stays inside the game's folder.
function isInside(path) {
  const parts = String(path).split('/');
  return path.length > 0 && parts.every((part) => part !== '' && part !== '.' && part !== '..');
}

async function fetchBuffer(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
  return response.arrayBuffer();
}

// The page has checked that the name is a folder name.
function gameFolder(name) {
  return ROOT + '/games/' + name;
}

async function start(message) {
  const [system, engineIni] = await Promise.all([
    fetchBuffer('system.tpk'),
    fetchBuffer('engine.ini'),
  ]);
  const game = gameFolder(message.game);
  let exited = false;
  let module = null;

  const finish = (code) => {
    if (exited) return;
    exited = true;
    if (module && module._talvex_post_kept_frame) {
      try {
        module._talvex_post_kept_frame();
      } catch (e) {
        // the engine's memory is gone after an abort
      }
    }
    if (module && message.collect && message.collect.length) {
      const files = {};
      for (const folder of message.collect) collectFiles(module.FS, folder, files);
      postMessage({t: 'files', files}, Object.values(files));
    }
    postMessage({t: 'exit', code});
  };

  const settings = {
    noInitialRun: true,
    thisProgram: ROOT + '/engine', // the engine's place in a run tree
    talvexInput: message.sab ? new Int32Array(message.sab) : null,
    print: (text) => postMessage({t: 'console', stream: 'stdout', text}),
    printErr: (text) => postMessage({t: 'console', stream: 'stderr', text}),
    onExit: finish,
    onAbort: (what) => {
      postMessage({t: 'console', stream: 'stderr', text: 'talvex: the engine aborted: ' + what});
      finish(1);
    },
    preRun: [
      (instance) => {
        const FS = instance.FS;
        Object.assign(instance.ENV, message.env || {});
        writeFile(FS, ROOT + '/engine.ini', engineIni);
        for (const [name, bytes] of Object.entries(readPackage(system)))
          writeFile(FS, ROOT + '/system/' + name, bytes);
        FS.mkdir(ROOT + '/games/');
        FS.mkdir(game);
        if (message.package) {
          // The engine reads the package as natively: <game>/<name>.tpk with
          // game.inf beside it (never read from the package itself).
          writeFile(FS, game + '/' + message.game + '.tpk', message.package);
          const inf = Object.entries(readPackage(message.package)).find(
            ([name]) => name.toLowerCase() === 'game.inf');
          if (inf) writeFile(FS, game + '/game.inf', inf[1]);
        }
        for (const [path, bytes] of Object.entries(message.files || {})) {
          if (isInside(path)) writeFile(FS, game + '/' + path, bytes);
          else postMessage({t: 'console', stream: 'stderr',
            text: 'talvex: ' + path + ' not written: the name leaves the game\'s folder'});
        }
        const flush = self.TalvexSaveFlush;
        if (flush) flush.restore(FS, game, message.saves);
        else
          for (const [path, bytes] of Object.entries(message.saves || {}))
            writeFile(FS, game + '/save/' + path, bytes);
        for (const [path, bytes] of Object.entries(message.extraFiles || {}))
          writeFile(FS, path, bytes);
        // The folders collected at the end are there from the start, as a
        // test's capture folder is natively.
        for (const folder of message.collect || []) writeFile(FS, folder + '/.keep', new Uint8Array(0));
        FS.chdir(ROOT);
        if (flush) flush.watch(FS, game, message.game, (saved, transfer) =>
          postMessage(saved, transfer || []), settings.talvexInput);
      },
    ],
  };
  module = await TalvexModule(settings);
  try {
    module.callMain(['-game', message.game]);
  } catch (e) {
    // exit() ends main by throwing; onExit has reported it.
    if (!exited && !(e && e.name === 'ExitStatus')) {
      postMessage({t: 'console', stream: 'stderr', text: 'talvex: ' + e});
      finish(1);
    }
  }
}

onmessage = (event) => {
  const message = event.data;
  if (!message || message.t !== 'start') return;
  onmessage = null; // one game a worker
  start(message).catch((error) => {
    postMessage({t: 'console', stream: 'stderr', text: 'talvex: ' + (error.message || error)});
    postMessage({t: 'exit', code: 1});
  });
};
