// The worker's half of the browser's saves. The engine commits a save the
// way it commits one to disk: the whole file is written to a temporary
// beside it (`<name>.tmp-XXXXXX`), which is renamed over the save only once
// it is complete (common/OutputFile.h; a game's end renames its saves
// together, common/OutputFileBatch.h). That rename is the moment a save is
// on disk natively, so it is the moment the page is told:
//
//   TalvexSaveFlush.restore(FS, gameFolder, saves)   before main: the stored saves into MEMFS
//   TalvexSaveFlush.watch(FS, gameFolder, game, post, sent) from then on: every committed
//       save (and every save removed) below the game's save folder is posted as
//       {t: 'save', game, path, bytes} (bytes an ArrayBuffer, null when removed),
//       path relative to the save folder. `sent` (optional) is an Int32Array over
//       the page's shared input buffer: word SENT (2) counts the save messages of
//       the commits begun, and the page sets its ENDING bit before it ends the
//       worker (TalvexSaves.delivered). A browser drops the messages of a worker
//       it ends, also those already on their way, so the page first takes as many
//       as were begun; a commit begun after the mark waits, never done, for the
//       end: the save stays as it was, as if the engine had been stopped before.
//
// A temporary is never posted, so a game stopped while writing keeps what
// was committed before, nothing more.
(function (global) {
    'use strict';

    const TEMPORARY = /\.tmp-[A-Za-z0-9]{6}$/;
    const SENT = 2;
    const ENDING = 1 << 30;
    const SAVE_FOLDER = /^save$/i;

    // The save folder's name inside the game folder: an existing one of any
    // case (the engine writes into it), else "save".
    function saveFolderName(FS, gameFolder) {
        try {
            for (const name of FS.readdir(gameFolder))
                if (SAVE_FOLDER.test(name) && FS.isDir(FS.stat(gameFolder + '/' + name).mode)) return name;
        } catch (e) {
            // no game folder yet
        }
        return 'save';
    }

    function makeFolders(FS, path) {
        let at = '';
        for (const part of path.split('/').filter(Boolean)) {
            at += '/' + part;
            try {
                FS.mkdir(at);
            } catch (e) {
                if (!FS.isDir(FS.stat(at).mode)) throw e;
            }
        }
    }

    // A stored path that stays inside the save folder.
    function isSafe(path) {
        const parts = String(path).split('/');
        return path.length > 0 && parts.every((p) => p !== '' && p !== '.' && p !== '..');
    }

    function restore(FS, gameFolder, saves) {
        const folder = gameFolder + '/' + saveFolderName(FS, gameFolder);
        for (const [path, bytes] of Object.entries(saves || {})) {
            if (!isSafe(path)) continue;
            const target = folder + '/' + path;
            makeFolders(FS, target.slice(0, target.lastIndexOf('/')));
            FS.writeFile(target, new Uint8Array(bytes));
        }
    }

    // `path` without empty, "." and ".." steps (the C library hands over
    // absolute paths, but not always tidy ones).
    function tidy(path) {
        const out = [];
        for (const part of String(path).split('/')) {
            if (part === '' || part === '.') continue;
            if (part === '..') out.pop();
            else out.push(part);
        }
        return '/' + out.join('/');
    }

    // The save's path relative to the save folder, or null when `path` is
    // no save (outside the folder, or a temporary).
    function saveOf(gameFolder, path) {
        const prefix = tidy(gameFolder) + '/';
        path = tidy(path);
        if (!path.startsWith(prefix)) return null;
        const rest = path.slice(prefix.length).split('/');
        if (rest.length < 2 || !SAVE_FOLDER.test(rest[0])) return null;
        const relative = rest.slice(1).join('/');
        return relative && !TEMPORARY.test(relative) && isSafe(relative) ? relative : null;
    }

    function watch(FS, gameFolder, game, post, sent) {
        const rename = FS.rename;
        const unlink = FS.unlink;
        const tell = (message, transfer) => post(message, transfer);
        // Counts the messages a commit will post before it is done; false
        // (after waiting for the end) once the page is ending the worker.
        const begin = (messages) => {
            if (!sent || messages === 0) return true;
            if ((Atomics.add(sent, SENT, messages) & ENDING) === 0) return true;
            Atomics.sub(sent, SENT, messages); // the page counted without it
            Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0);
            return false;
        };
        const undo = (messages) => {
            if (sent && messages) Atomics.sub(sent, SENT, messages);
        };
        FS.rename = function (oldPath, newPath) {
            const from = saveOf(gameFolder, oldPath);
            const to = saveOf(gameFolder, newPath);
            const messages = (from !== null && from !== to ? 1 : 0) + (to !== null ? 1 : 0);
            if (!begin(messages)) return undefined;
            let result;
            try {
                result = rename.apply(this, arguments);
            } catch (e) {
                undo(messages);
                throw e;
            }
            if (from !== null && from !== to) tell({t: 'save', game, path: from, bytes: null});
            if (to !== null && !FS.isFile(FS.stat(newPath).mode)) undo(1);
            if (to !== null && FS.isFile(FS.stat(newPath).mode)) {
                const bytes = FS.readFile(newPath).slice().buffer;
                tell({t: 'save', game, path: to, bytes}, [bytes]);
            }
            return result;
        };
        FS.unlink = function (path) {
            const gone = saveOf(gameFolder, path);
            const messages = gone !== null ? 1 : 0;
            if (!begin(messages)) return undefined;
            let result;
            try {
                result = unlink.apply(this, arguments);
            } catch (e) {
                undo(messages);
                throw e;
            }
            if (gone !== null) tell({t: 'save', game, path: gone, bytes: null});
            return result;
        };
    }

    const TalvexSaveFlush = {restore, watch, SENT, ENDING};
    global.TalvexSaveFlush = TalvexSaveFlush;
    if (typeof module !== 'undefined' && module.exports) module.exports = TalvexSaveFlush;
})(typeof globalThis !== 'undefined' ? globalThis : this);
