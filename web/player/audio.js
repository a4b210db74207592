// The page's sound player: plays what the engine's worker hands over as
// `{t: 'audio', op, ...}` messages (web/audio/PagePost.h) through Web Audio.
//
//   TalvexAudio.handle(message) -> Promise   apply one message (resolves once it took effect)
//   TalvexAudio.resume()        -> Promise   call from the first user gesture (autoplay rules)
//   TalvexAudio.stopAll()       -> Promise   silence everything (the worker was ended)
//   TalvexAudio.create(options) -> player    a player of its own: {context, warn, notice}
//
// As natively: sixteen sound slots, a sound in a slot stopping what the slot
// still plays; one music track that loops until replaced or stopped; sound
// and music volumes 0..255 as the native mixer's 128 steps; a change of the
// sound volume reaches the sounds played at it (not the absolute ones), a
// change of the music volume the track playing. A decoded file is kept per
// path. MIDI music has no player here: the page says so once per file,
// and the game goes on.
(function (global) {
    'use strict';

    const SLOTS = 16;
    // MIDI music comes as it is (tracker modules come as samples the worker
    // made of them, web/audio/ModuleRender.h).
    const UNPLAYABLE = /\.(mid|midi|rmi)$/i;
    // Decoded audio kept for reuse, in bytes of samples; the oldest go first.
    const CACHE_BYTES = 256 * 1024 * 1024;

    // The native mixer's volume: 0..255 scaled to 128 whole steps.
    function gainOf(volume) {
        const v = Math.max(0, Math.min(255, volume | 0));
        return Math.floor((v * 128) / 255) / 128;
    }

    // A cheap fingerprint, so that a path handed over again with other bytes
    // (another game in the same page) is decoded again.
    function fingerprint(bytes) {
        const view = new Uint8Array(bytes);
        let hash = 0x811c9dc5;
        for (let i = 0; i < view.length; i++) hash = Math.imul(hash ^ view[i], 0x01000193);
        return view.length + ':' + (hash >>> 0);
    }

    function defaultNotice(text) {
        if (typeof document === 'undefined' || !document.body) return;
        let box = document.getElementById('talvex-audio-notice');
        if (!box) {
            box = document.createElement('div');
            box.id = 'talvex-audio-notice';
            box.setAttribute('role', 'status');
            box.style.cssText = 'position:fixed;left:0.5em;bottom:0.5em;max-width:40em;' +
                'font:12px sans-serif;color:#fc6;background:rgba(0,0,0,0.75);padding:0.3em 0.6em;';
            document.body.appendChild(box);
        }
        const line = document.createElement('div');
        line.textContent = text;
        box.appendChild(line);
    }

    function create(options) {
        options = options || {};
        const warn = options.warn || ((text) => console.warn(text));
        const notice = options.notice || defaultNotice;
        // A context made here waits for a gesture; one handed in (a test's
        // OfflineAudioContext) is used as it is.
        const ownContext = !options.context;
        let context = options.context || null;

        const cache = new Map(); // path -> {key, size, buffer: Promise<AudioBuffer>}
        let cachedBytes = 0;
        const told = new Set(); // paths the page has said it cannot play
        const slots = new Array(SLOTS).fill(null).map(() => ({generation: 0, node: null}));
        const music = {generation: 0, node: null};
        let soundVolume = 255;
        let musicVolume = 255;

        function getContext() {
            if (!context) {
                const Context = global.AudioContext || global.webkitAudioContext;
                if (!Context) return null;
                context = new Context();
            }
            return context;
        }

        function tell(path, why) {
            if (told.has(path)) return;
            told.add(path);
            const text = "Could not play '" + path + "': " + why;
            warn(text);
            notice(text);
        }

        function decode(path, bytes) {
            const key = fingerprint(bytes);
            const known = cache.get(path);
            if (known && known.key === key) {
                cache.delete(path); // most recently used last
                cache.set(path, known);
                return known.buffer;
            }
            if (known) forget(path);
            const entry = {key, size: 0, buffer: null};
            entry.buffer = getContext().decodeAudioData(bytes).then((buffer) => {
                if (cache.get(path) !== entry) return buffer; // replaced meanwhile
                entry.size = buffer.length * buffer.numberOfChannels * 4;
                cachedBytes += entry.size;
                for (const [old] of cache) {
                    if (cachedBytes <= CACHE_BYTES || old === path) break;
                    forget(old);
                }
                return buffer;
            });
            entry.buffer.catch(() => {
                if (cache.get(path) === entry) forget(path);
            });
            cache.set(path, entry);
            return entry.buffer;
        }

        function forget(path) {
            const entry = cache.get(path);
            if (!entry) return;
            cachedBytes -= entry.size;
            cache.delete(path);
        }

        function stop(holder) {
            holder.generation++;
            if (holder.node) {
                try {
                    holder.node.source.stop();
                } catch (e) {
                    // never started
                }
                holder.node.source.disconnect();
                holder.node = null;
            }
        }

        // Decodes, then starts the buffer in `holder` unless something else
        // took the holder meanwhile.
        async function start(holder, message, loop, volume) {
            stop(holder);
            const generation = holder.generation;
            const path = String(message.path);
            if (UNPLAYABLE.test(path)) {
                tell(path, 'the web player plays no MIDI music');
                return;
            }
            const ctx = getContext();
            if (!ctx) {
                tell(path, 'this browser has no Web Audio');
                return;
            }
            let buffer;
            try {
                buffer = await decode(path, message.bytes);
            } catch (e) {
                tell(path, 'the browser cannot decode it');
                return;
            }
            if (holder.generation !== generation) return;
            const source = ctx.createBufferSource();
            source.buffer = buffer;
            source.loop = loop;
            const gain = ctx.createGain();
            gain.gain.value = gainOf(volume());
            source.connect(gain).connect(ctx.destination);
            holder.node = {source, gain, absolute: !!message.absolute};
            source.onended = () => {
                if (holder.node && holder.node.source === source) holder.node = null;
            };
            source.start();
        }

        function handle(message) {
            switch (message.op) {
            case 'sound': {
                const slot = slots[(message.slot | 0) % SLOTS];
                const ctx = getContext();
                // Before the first gesture a sound would only wait and then
                // sound with everything else that waited.
                if (ownContext && ctx && ctx.state === 'suspended') {
                    stop(slot);
                    return Promise.resolve();
                }
                // A sound at the master volume comes with the worker's master
                // volume of the moment, which is the one from then on.
                const volume = message.volume | 0;
                if (!message.absolute) soundVolume = volume;
                return start(slot, message, false,
                    () => (message.absolute ? volume : soundVolume));
            }
            case 'music':
                musicVolume = message.volume | 0;
                return start(music, message, true, () => musicVolume);
            case 'stop-music':
                stop(music);
                break;
            case 'release-sounds':
                slots.forEach(stop);
                break;
            case 'sound-volume':
                soundVolume = message.volume | 0;
                for (const slot of slots)
                    if (slot.node && !slot.node.absolute) slot.node.gain.gain.value = gainOf(soundVolume);
                break;
            case 'music-volume':
                musicVolume = message.volume | 0;
                if (music.node) music.node.gain.gain.value = gainOf(musicVolume);
                break;
            case 'close':
                stop(music);
                slots.forEach(stop);
                break;
            default:
                break;
            }
            return Promise.resolve();
        }

        function resume() {
            const ctx = getContext();
            return ctx && ctx.state === 'suspended' && ctx.resume ? ctx.resume() : Promise.resolve();
        }

        // Everything silent at once: the page ended the worker, which can no
        // longer say so itself.
        function stopAll() {
            return handle({t: 'audio', op: 'close'});
        }

        return {handle, resume, stopAll, gainOf};
    }

    let shared = null;
    const TalvexAudio = {
        create,
        gainOf,
        handle(message) {
            shared = shared || create();
            return shared.handle(message);
        },
        resume() {
            shared = shared || create();
            return shared.resume();
        },
        stopAll() {
            return shared ? shared.stopAll() : Promise.resolve();
        },
    };
    global.TalvexAudio = TalvexAudio;
    if (typeof module !== 'undefined' && module.exports) module.exports = TalvexAudio;
})(typeof globalThis !== 'undefined' ? globalThis : this);
