// The web build's sound module (web/audio) under node: what each call of
// engine/audio/Audio.h returns and what it hands to the page.
// Run: node --test tests/web/player/audio_calls.test.js (TALVEX_WEB_BUILD=build/web)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const build = process.env.TALVEX_WEB_BUILD || path.join(__dirname, '../../../build/web');
const AudioCalls = require(path.join(path.resolve(build), 'web_audio_calls.js'));

const bytes = (text) => Buffer.from(text, 'latin1');
function wave(data) {
    const head = Buffer.alloc(44);
    head.write('RIFF', 0);
    head.writeUInt32LE(36 + data.length, 4);
    head.write('WAVEfmt ', 8);
    head.writeUInt32LE(16, 16);
    head.writeUInt16LE(1, 20);
    head.writeUInt16LE(1, 22);
    head.writeUInt32LE(8000, 24);
    head.writeUInt32LE(16000, 28);
    head.writeUInt16LE(2, 32);
    head.writeUInt16LE(16, 34);
    head.write('data', 36);
    head.writeUInt32LE(data.length, 40);
    return Buffer.concat([head, data]);
}
const WAV = wave(Buffer.from([1, 0, 2, 0, 3, 0, 4, 0]));
const OGG = bytes('OggS\0\x02rest of an ogg page');
const FLAC = bytes('fLaC\0\0\0\x22stream info');
const MP3 = Buffer.from([0xff, 0xfb, 0x90, 0x64, 0, 0, 0, 0]);
const MIDI = bytes('MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\0');

// A four-channel MOD: one sample (a square wave, no loop) struck on row 0 at
// period 428, speed 1 (one 20 ms tick a row at 125 BPM), 32 rows, so one
// pass of the song lasts 0.64 s.
function mod() {
    const sampleBytes = 2000;
    const out = [Buffer.alloc(20)];
    for (let s = 0; s < 31; s++) {
        const header = Buffer.alloc(30);
        if (s === 0) {
            header.writeUInt16BE(sampleBytes / 2, 22);
            header[25] = 64;
        }
        header[29] = 1;
        out.push(header);
    }
    out.push(Buffer.from([1, 127]), Buffer.alloc(128), Buffer.from('M.K.'));
    const pattern = Buffer.alloc(64 * 16);
    pattern.set([0x01, 0xac, 0x10, 0x00], 0);
    pattern.set([0x00, 0x00, 0x0f, 0x01], 4);
    pattern.set([0x00, 0x00, 0x0d, 0x00], 31 * 16 + 4); // break after row 31
    out.push(pattern, Buffer.from(Array.from({length: sampleBytes}, (_, i) => ((i >> 3) & 1 ? 100 : 156))));
    return Buffer.concat(out);
}
const MOD = mod();

async function engine() {
    const posted = [];
    const module = await AudioCalls({talvexPost: (message) => posted.push(message)});
    const call = (name, types, args) => module.ccall(name, 'number', types, args);
    const withBytes = (fn) => (pathName, data, ...rest) => {
        const at = module._malloc(data.length || 1);
        module.HEAPU8.set(data, at);
        try {
            return fn(pathName, at, data.length, ...rest);
        } finally {
            module._free(at);
        }
    };
    return {
        posted,
        init: (driver, sound = 255, music = 255, rate = 22050, stereo = 1) =>
            call('audio_init', ['number', 'number', 'number', 'number', 'number'], [driver, sound, music, rate, stereo]),
        sound: withBytes((p, at, n, volume = -1) =>
            call('audio_sound', ['string', 'number', 'number', 'number'], [p, at, n, volume])),
        music: withBytes((p, at, n) => call('audio_music', ['string', 'number', 'number'], [p, at, n])),
        volumes: (sound, music = -9999) => call('audio_set_volumes', ['number', 'number'], [sound, music]),
        soundVolume: () => call('audio_sound_volume', [], []),
        musicVolume: () => call('audio_music_volume', [], []),
        close: () => call('audio_close', [], []),
    };
}

const summary = (m) => {
    const out = {op: m.op};
    for (const key of ['slot', 'path', 'volume', 'absolute']) if (key in m) out[key] = m[key];
    if (m.bytes) out.size = m.bytes.byteLength;
    return out;
};

test('sounds load by their name and first bytes, as natively', async () => {
    const cases = [
        ['sounds/a.wav', WAV, true],
        ['sounds/A.WAV', WAV, true],
        ['sounds/ogg-inside.wav', OGG, true], // the mixer reads the bytes, not the name
        ['sounds/flac-inside.wav', FLAC, true],
        ['sounds/mp3-inside.wav', MP3, true],
        ['sounds/a.ogg', OGG, false], // neither .wav nor .raw
        ['sounds/broken.wav', bytes('not a sound at all'), false],
        ['sounds/midi.wav', MIDI, false],
        ['sounds/empty.wav', Buffer.alloc(0), false],
        ['sounds/odd.raw', Buffer.from([7]), false], // no whole 16-bit stereo frame
    ];
    const e = await engine();
    e.init(1);
    let slot = 0;
    for (const [name, data, loads] of cases) {
        e.posted.length = 0;
        assert.strictEqual(e.sound(name, data) === 1, loads, name);
        if (loads) {
            assert.deepStrictEqual(e.posted.map(summary),
                [{op: 'sound', slot, path: name, volume: 255, absolute: false, size: data.length}], name);
            assert.deepStrictEqual(Buffer.from(e.posted[0].bytes), data, name + ': the region, whole');
            slot++;
        } else {
            assert.deepStrictEqual(e.posted, [], name + ': nothing for the page, the ring unmoved');
        }
    }
});

test('raw samples reach the page as a WAV of the base format', async () => {
    const raw = Buffer.from([0x00, 0x7f, 0x80, 0xff, 0x10, 0x20]);
    for (const [rate, stereo, eightBit] of [[22050, 1, false], [11025, 0, true], [8000, 1, true]]) {
        const e = await engine();
        e.init(1, 255, 255, rate, stereo);
        assert.strictEqual(e.sound('sounds/r.raw', raw), 1);
        const wav = Buffer.from(e.posted[0].bytes);
        const channels = stereo ? 2 : 1;
        const frame = channels * (eightBit ? 1 : 2);
        const length = Math.floor(raw.length / frame) * frame;
        assert.strictEqual(wav.toString('latin1', 0, 4) + wav.toString('latin1', 8, 16), 'RIFFWAVEfmt ');
        assert.deepStrictEqual([wav.readUInt16LE(22), wav.readUInt32LE(24), wav.readUInt16LE(34), wav.readUInt32LE(40)],
            [channels, rate, eightBit ? 8 : 16, length]);
        const expected = eightBit ? Buffer.from(raw.subarray(0, length).map((b) => b ^ 0x80)) : raw.subarray(0, length);
        assert.deepStrictEqual(wav.subarray(44), expected, `rate ${rate}`);
    }
});

test('sixteen slots in a ring; an empty name releases them all and starts again', async () => {
    const e = await engine();
    e.init(1);
    for (let i = 0; i < 18; i++) e.sound(`sounds/${i}.wav`, WAV);
    assert.deepStrictEqual(e.posted.map((m) => m.slot), [...Array(16).keys(), 0, 1]);
    e.posted.length = 0;
    assert.strictEqual(e.sound('', Buffer.alloc(0)), 1);
    e.sound('sounds/again.wav', WAV);
    assert.deepStrictEqual(e.posted.map(summary), [{op: 'release-sounds'},
        {op: 'sound', slot: 0, path: 'sounds/again.wav', volume: 255, absolute: false, size: WAV.length}]);
});

test('volumes: master and absolute sounds, music, clamping, and a real output only', async () => {
    const e = await engine();
    e.init(1, 300, 100);
    assert.deepStrictEqual([e.soundVolume(), e.musicVolume()], [255, 100]);
    e.volumes(40, 1000);
    e.sound('sounds/master.wav', WAV);
    e.sound('sounds/absolute.wav', WAV, 300);
    e.sound('sounds/quiet.wav', WAV, 7);
    e.volumes(-5);
    assert.deepStrictEqual([e.soundVolume(), e.musicVolume()], [0, 255]);
    assert.deepStrictEqual(e.posted.map(summary), [
        {op: 'sound-volume', volume: 40},
        {op: 'music-volume', volume: 255},
        {op: 'sound', slot: 0, path: 'sounds/master.wav', volume: 40, absolute: false, size: WAV.length},
        {op: 'sound', slot: 1, path: 'sounds/absolute.wav', volume: 255, absolute: true, size: WAV.length},
        {op: 'sound', slot: 2, path: 'sounds/quiet.wav', volume: 7, absolute: true, size: WAV.length},
        {op: 'sound-volume', volume: 0},
    ]);

    // OutputDriver 0: no output, so the page hears nothing; volumes read 0
    // and are not kept, while files still load or fail as natively.
    const off = await engine();
    off.init(0, 200, 200);
    off.volumes(50, 50);
    assert.deepStrictEqual([off.soundVolume(), off.musicVolume()], [0, 0]);
    assert.strictEqual(off.sound('sounds/a.wav', WAV), 1);
    assert.strictEqual(off.sound('sounds/broken.wav', bytes('junk')), 0);
    assert.strictEqual(off.music('music/a.ogg', OGG), 1);
    assert.deepStrictEqual(off.posted, []);
});

test('music: one looping track, replaced, stopped, and refused when it is none', async () => {
    const cases = [
        ['music/a.ogg', OGG, true],
        ['music/b.flac', FLAC, true],
        ['music/c.mp3', MP3, true],
        ['music/d.wav', WAV, true],
        ['music/e.mid', MIDI, true], // accepted; the page says it cannot play it
        ['music/f.mod', MOD, true], // played into samples by the worker
        ['music/f.Xm', MOD, true], // the module player reads the bytes, not the name
        ['music/f.s3m', bytes('no module at all'.repeat(40)), false],
        ['music/g.mp3', bytes('text, not music'), false],
        ['music/h.mid', bytes('RIFF, not MThd'), false],
        ['music/i.wav', OGG, false],
    ];
    const e = await engine();
    e.init(1, 255, 90);
    let playing = false;
    for (const [name, data, loads] of cases) {
        e.posted.length = 0;
        assert.strictEqual(e.music(name, data) === 1, loads, name);
        const expected = playing ? [{op: 'stop-music'}] : [];
        const module = /\.(mod|xm)$/i.test(name);
        if (loads) expected.push({op: 'music', path: name, volume: 90, size: module ? e.posted.at(-1).bytes.byteLength : data.length});
        assert.deepStrictEqual(e.posted.map(summary), expected, name);
        if (loads && !module) assert.deepStrictEqual(Buffer.from(e.posted.at(-1).bytes), data, name);
        playing = loads;
    }
    e.posted.length = 0;
    e.music('', Buffer.alloc(0));
    e.music('', Buffer.alloc(0));
    e.close();
    assert.deepStrictEqual(e.posted.map(summary), [{op: 'close'}]);
});

test('a module reaches the page as one pass of it in samples at the base rate', async () => {
    for (const rate of [22050, 44100]) {
        const e = await engine();
        e.init(1, 255, 255, rate);
        assert.strictEqual(e.music('music/song.mod', MOD), 1);
        const wav = Buffer.from(e.posted[0].bytes);
        assert.deepStrictEqual([wav.toString('latin1', 0, 4), wav.readUInt16LE(22), wav.readUInt32LE(24), wav.readUInt16LE(34)],
            ['RIFF', 2, rate, 16]);
        const frames = wav.readUInt32LE(40) / 4;
        assert.ok(Math.abs(frames / rate - 0.64) < 0.03, `${frames / rate} s at ${rate}`);
        let peak = 0;
        for (let i = 44; i + 1 < wav.length; i += 2) peak = Math.max(peak, Math.abs(wav.readInt16LE(i)));
        assert.ok(peak > 2000, `peak ${peak}: the sample is heard`);
    }
});
