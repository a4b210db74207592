// The page's half of the browser's saves: every save the engine commits
// (web/player/saveflush.js posts it) is kept in IndexedDB, per game, and
// handed back to the worker at the next start.
//
//   TalvexSaves.load(gameId)                    -> Promise<{path: Uint8Array}>
//   TalvexSaves.store(gameId, path, bytes|null) -> Promise (null removes the save)
//   TalvexSaves.exportFile(gameId)              -> Promise<Blob> a zip of the saves
//   TalvexSaves.importFile(gameId, file)        -> Promise<[paths]> saves from such a zip
//   TalvexSaves.delivered(sent, received)       -> Promise<bool> call before ending a worker
//
// A browser drops the messages of a worker it ends, also those already
// posted: a save the engine committed a moment before would be lost. The
// worker counts the save messages of the commits it begins in word 2 of
// the shared input buffer (`sent`, an Int32Array; web/player/saveflush.js).
// `delivered` marks the word (from then on the worker begins no commit) and
// lets the page take its messages until it has received (`received()`, the
// page's own count) as many as were begun, or two seconds passed; it says
// whether it has.
//
// The export is an ordinary zip archive (entries stored, paths relative to
// the game's save folder), which any archiver opens; an import takes one
// made by an export or by an archiver (stored or deflated entries). An
// import is checked whole before anything is written and then written in
// one transaction: a broken or foreign file is refused with a message that
// says why (the promise rejects with an Error) and the saves stay as they
// were. The saves an import names replace those of the same path; the
// others are kept.
(function (global) {
    'use strict';

    const DATABASE = 'talvex-saves';
    const STORE = 'files';
    // An import larger than this is refused before it is read.
    const IMPORT_LIMIT = 256 * 1024 * 1024;

    let opening = null;
    function database() {
        if (!opening) {
            // Storage that is not marked persistent may be cleared by the
            // browser when the disk runs short; ask once (the browser decides).
            if (global.navigator && navigator.storage && navigator.storage.persist)
                navigator.storage.persist().catch(() => {});
            opening = new Promise((resolve, reject) => {
                const request = global.indexedDB.open(DATABASE, 1);
                request.onupgradeneeded = () => {
                    // Keyed by [game, path]: one game's saves are one key range.
                    request.result.createObjectStore(STORE);
                };
                request.onsuccess = () => resolve(request.result);
                request.onerror = () => reject(request.error);
            });
            opening.catch(() => {
                opening = null;
            });
        }
        return opening;
    }

    function gameRange(gameId) {
        // Arrays sort after strings, so [game, []] follows every [game, path].
        return IDBKeyRange.bound([String(gameId)], [String(gameId), []]);
    }

    // Runs `work(store)` in one transaction; resolves with what `work`
    // returned once the transaction is complete.
    async function transact(mode, work) {
        const db = await database();
        return new Promise((resolve, reject) => {
            const transaction = db.transaction(STORE, mode);
            let result;
            transaction.oncomplete = () => resolve(result);
            transaction.onerror = () => reject(transaction.error);
            transaction.onabort = () => reject(transaction.error || new Error('saving was aborted'));
            result = work(transaction.objectStore(STORE));
        });
    }

    function toBytes(bytes) {
        if (bytes instanceof Uint8Array) return bytes.slice();
        if (ArrayBuffer.isView(bytes)) return new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength).slice();
        return new Uint8Array(bytes).slice();
    }

    function isSafePath(path) {
        return typeof path === 'string' && path.length > 0 && path.length <= 1024 &&
            !/[\\\0]/.test(path) &&
            path.split('/').every((p) => p !== '' && p !== '.' && p !== '..');
    }

    function load(gameId) {
        return transact('readonly', (store) => {
            const saves = {};
            const request = store.openCursor(gameRange(gameId));
            request.onsuccess = () => {
                const cursor = request.result;
                if (!cursor) return;
                saves[cursor.key[1]] = new Uint8Array(cursor.value);
                cursor.continue();
            };
            return saves;
        });
    }

    function store(gameId, path, bytes) {
        if (!isSafePath(path)) return Promise.reject(new Error("not a save's path: '" + path + "'"));
        return transact('readwrite', (files) => {
            const key = [String(gameId), path];
            if (bytes === null || bytes === undefined) files.delete(key);
            else files.put(toBytes(bytes), key);
        });
    }

    // --- zip --------------------------------------------------------------

    const CRC_TABLE = (() => {
        const table = new Uint32Array(256);
        for (let n = 0; n < 256; n++) {
            let c = n;
            for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
            table[n] = c >>> 0;
        }
        return table;
    })();

    function crc32(bytes) {
        let c = 0xffffffff;
        for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    }

    // A zip of `files` ({path: Uint8Array}), every entry stored as it is.
    function writeZip(files) {
        const encoder = new TextEncoder();
        // Every entry dated now, in the archive's local time and its 2-second steps.
        const now = new Date();
        const time = (now.getHours() << 11) | (now.getMinutes() << 5) | (now.getSeconds() >> 1);
        const date = ((Math.max(now.getFullYear(), 1980) - 1980) << 9) | ((now.getMonth() + 1) << 5) | now.getDate();
        const parts = [];
        const central = [];
        let offset = 0;
        const paths = Object.keys(files).sort();
        // A plain zip counts its entries in 16 bits and its bytes in 32.
        const total = paths.reduce((n, p) => n + 76 + 6 * p.length + files[p].length, 22);
        if (paths.length > 0xffff || total > 0xffffffff) throw new Error('too many saves for one archive');
        for (const path of paths) {
            const name = encoder.encode(path);
            const data = files[path];
            const crc = crc32(data);
            const local = new DataView(new ArrayBuffer(30));
            local.setUint32(0, 0x04034b50, true);
            local.setUint16(4, 20, true); // version needed
            local.setUint16(6, 0x0800, true); // names in UTF-8
            local.setUint16(8, 0, true); // stored
            local.setUint16(10, time, true);
            local.setUint16(12, date, true);
            local.setUint32(14, crc, true);
            local.setUint32(18, data.length, true);
            local.setUint32(22, data.length, true);
            local.setUint16(26, name.length, true);
            parts.push(local.buffer, name, data);
            const entry = new DataView(new ArrayBuffer(46));
            entry.setUint32(0, 0x02014b50, true);
            entry.setUint16(4, 0x0314, true); // made by: Unix, 2.0
            entry.setUint16(6, 20, true);
            entry.setUint16(8, 0x0800, true);
            entry.setUint16(12, time, true);
            entry.setUint16(14, date, true);
            entry.setUint32(16, crc, true);
            entry.setUint32(20, data.length, true);
            entry.setUint32(24, data.length, true);
            entry.setUint16(28, name.length, true);
            entry.setUint32(38, (0o100644 << 16) >>> 0, true); // a regular file, rw-r--r--
            entry.setUint32(42, offset, true);
            central.push(entry.buffer, name);
            offset += 30 + name.length + data.length;
        }
        const centralSize = central.reduce((n, part) => n + part.byteLength, 0);
        const end = new DataView(new ArrayBuffer(22));
        end.setUint32(0, 0x06054b50, true);
        end.setUint16(8, paths.length, true);
        end.setUint16(10, paths.length, true);
        end.setUint32(12, centralSize, true);
        end.setUint32(16, offset, true);
        return new Blob([...parts, ...central, end.buffer], {type: 'application/zip'});
    }

    async function inflateRaw(bytes) {
        if (typeof DecompressionStream === 'undefined') throw new Error('this browser cannot unpack deflated entries');
        const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
        return new Uint8Array(await new Response(stream).arrayBuffer());
    }

    // The files of a zip, checked whole: {path: Uint8Array}. Throws an
    // Error that says what is wrong with the archive.
    async function readZip(buffer) {
        const bytes = new Uint8Array(buffer);
        const view = new DataView(buffer);
        const refuse = (why) => {
            throw new Error('not an archive of saves: ' + why);
        };
        // The end record: its signature, searched from the end (a comment may follow).
        let end = -1;
        for (let at = bytes.length - 22; at >= 0 && at >= bytes.length - 22 - 65535; at--) {
            if (view.getUint32(at, true) === 0x06054b50) {
                end = at;
                break;
            }
        }
        if (end < 0) refuse('it is no zip archive');
        const count = view.getUint16(end + 10, true);
        const centralSize = view.getUint32(end + 12, true);
        const centralStart = view.getUint32(end + 16, true);
        if (centralStart + centralSize > end) refuse('its directory is cut short');
        const decoder = new TextDecoder('utf-8', {fatal: true});
        const files = {};
        let at = centralStart;
        for (let i = 0; i < count; i++) {
            if (at + 46 > end || view.getUint32(at, true) !== 0x02014b50) refuse('its directory is damaged');
            const flags = view.getUint16(at + 8, true);
            const method = view.getUint16(at + 10, true);
            const crc = view.getUint32(at + 16, true);
            const packed = view.getUint32(at + 20, true);
            const size = view.getUint32(at + 24, true);
            const nameLength = view.getUint16(at + 28, true);
            const extraLength = view.getUint16(at + 30, true);
            const commentLength = view.getUint16(at + 32, true);
            const localAt = view.getUint32(at + 42, true);
            if (at + 46 + nameLength > end) refuse('its directory is damaged');
            let name;
            try {
                name = decoder.decode(bytes.subarray(at + 46, at + 46 + nameLength));
            } catch (e) {
                refuse('an entry has a name that is not UTF-8');
            }
            at += 46 + nameLength + extraLength + commentLength;
            if (name.endsWith('/')) continue; // a folder
            if (!isSafePath(name)) refuse("the entry '" + name + "' would leave the save folder");
            if (flags & 1) refuse("the entry '" + name + "' is encrypted");
            if (method !== 0 && method !== 8) refuse("the entry '" + name + "' is packed in a way this page cannot unpack");
            if (localAt + 30 > bytes.length || view.getUint32(localAt, true) !== 0x04034b50) refuse("the entry '" + name + "' is damaged");
            const dataAt = localAt + 30 + view.getUint16(localAt + 26, true) + view.getUint16(localAt + 28, true);
            if (dataAt + packed > bytes.length) refuse("the entry '" + name + "' is cut short");
            const raw = bytes.slice(dataAt, dataAt + packed);
            let data;
            try {
                data = method === 0 ? raw : await inflateRaw(raw);
            } catch (e) {
                refuse("the entry '" + name + "' does not unpack");
            }
            if (data.length !== size || crc32(data) !== crc) refuse("the entry '" + name + "' is damaged (its checksum differs)");
            if (Object.prototype.hasOwnProperty.call(files, name)) refuse("the entry '" + name + "' is there twice");
            files[name] = data;
        }
        if (Object.keys(files).length === 0) refuse('it holds no files');
        return files;
    }

    async function exportFile(gameId) {
        return writeZip(await load(gameId));
    }

    async function importFile(gameId, file) {
        if (!file || typeof file.arrayBuffer !== 'function') throw new Error('not an archive of saves: no file was given');
        if (file.size > IMPORT_LIMIT) throw new Error('not an archive of saves: it is larger than ' + IMPORT_LIMIT / 1048576 + ' MB');
        const files = await readZip(await file.arrayBuffer());
        await transact('readwrite', (saves) => {
            for (const [path, data] of Object.entries(files)) saves.put(data, [String(gameId), path]);
        });
        return Object.keys(files).sort();
    }

    const SENT = 2;
    const ENDING = 1 << 30;
    async function delivered(sent, received, limitMs = 2000) {
        const begun = Atomics.or(sent, SENT, ENDING) & ~ENDING;
        const until = Date.now() + limitMs;
        while (received() < begun && Date.now() < until)
            await new Promise((resolve) => setTimeout(resolve, 1));
        return received() >= begun;
    }

    const TalvexSaves = {load, store, exportFile, importFile, delivered};
    global.TalvexSaves = TalvexSaves;
    if (typeof module !== 'undefined' && module.exports) module.exports = TalvexSaves;
})(typeof globalThis !== 'undefined' ? globalThis : this);
