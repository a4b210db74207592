#!/usr/bin/env python3
"""Draws the demo game's and the system's pixel art, sounds and music.

Everything here is our own work, drawn by code so that it can be changed and
redrawn. Standard library only. Run it from anywhere:

    python3 content/art/generate.py

It rewrites the PNG, WAV and MIDI sources below content/; the build turns
them into the engine's formats with the project's own tools.
"""
import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)


# --- pictures ---------------------------------------------------------------

class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(fill) for _ in range(width * height)]

    def set(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            if len(color) == 3:
                color = (*color, 255)
            a = color[3]
            if a == 255:
                self.pixels[y * self.width + x] = list(color)
            elif a > 0:
                d = self.pixels[y * self.width + x]
                out_a = a + d[3] * (255 - a) // 255
                mix = [(color[i] * a + d[i] * (255 - a)) // 255 for i in range(3)]
                self.pixels[y * self.width + x] = mix + [out_a]

    def get(self, x, y):
        return tuple(self.pixels[y * self.width + x])

    def rect(self, x, y, w, h, color):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, color)

    def frame(self, x, y, w, h, color):
        for xx in range(x, x + w):
            self.set(xx, y, color)
            self.set(xx, y + h - 1, color)
        for yy in range(y, y + h):
            self.set(x, yy, color)
            self.set(x + w - 1, yy, color)

    def disc(self, cx, cy, r, color):
        for yy in range(int(cy - r - 1), int(cy + r + 2)):
            for xx in range(int(cx - r - 1), int(cx + r + 2)):
                if (xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2 <= r * r:
                    self.set(xx, yy, color)

    def blit(self, other, x, y):
        for yy in range(other.height):
            for xx in range(other.width):
                self.set(x + xx, y + yy, other.get(xx, yy))

    def save(self, path):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                raw.extend(bytes(self.pixels[y * self.width + x]))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


def shade(color, amount):
    return tuple(max(0, min(255, c + amount)) for c in color[:3])


def speckle(c, x, y, w, h, base, rng, spread=14, dots=None):
    for yy in range(y, y + h):
        for xx in range(x, x + w):
            c.set(xx, yy, shade(base, rng.randint(-spread, spread) // 2))
    for _ in range(dots or 0):
        c.set(x + rng.randrange(w), y + rng.randrange(h), shade(base, -spread * 2))


GRASS = (92, 168, 72)
DIRT = (176, 138, 92)
WATER = (58, 110, 196)
SAND = (222, 204, 140)
STONE = (130, 130, 140)
WOOD = (150, 100, 56)
ROOF = (170, 62, 52)
WALL = (226, 210, 178)

# Tile indices, shared with the maps (content/demo/maps/*.tmj use index + 1).
TILE_NAMES = [
    "grass", "flowers", "path", "water0", "water1", "water2", "tree", "stone",
    "roof", "house", "door", "floor", "sand", "bridge", "fence", "rock",
    "tallgrass", "redflowers", "well", "sign", "rune", "chest", "chestopen",
]


def draw_tile(name, rng):
    t = Canvas(16, 16)
    if name in ("rune", "grass", "flowers", "tallgrass", "redflowers", "tree", "rock", "well", "sign", "fence"):
        speckle(t, 0, 0, 16, 16, GRASS, rng, 16, 6)
    if name == "flowers":
        for _ in range(5):
            x, y = rng.randrange(1, 15), rng.randrange(1, 15)
            t.set(x, y, (250, 240, 120))
            t.set(x + 1, y, (255, 255, 255))
    elif name == "redflowers":
        for _ in range(6):
            x, y = rng.randrange(1, 15), rng.randrange(1, 15)
            t.set(x, y, (230, 60, 80))
            t.set(x, y + 1, (40, 110, 40))
    elif name == "tallgrass":
        for i in range(9):
            x = rng.randrange(0, 16)
            for k in range(4):
                t.set(x, 14 - k - (i % 3) * 3, shade(GRASS, 30 + k * 5))
    elif name == "path":
        speckle(t, 0, 0, 16, 16, DIRT, rng, 18, 8)
    elif name.startswith("water"):
        phase = int(name[-1])
        speckle(t, 0, 0, 16, 16, WATER, rng, 6)
        for row in (3, 9, 14):
            for x in range(16):
                wave = math.sin((x + phase * 5 + row) * 0.7)
                if wave > 0.6:
                    t.set(x, row + (1 if phase == 1 else 0), (170, 205, 250))
    elif name == "tree":
        t.rect(7, 10, 3, 6, (100, 62, 30))
        t.disc(8, 7, 6.5, (38, 110, 44))
        t.disc(6, 5, 3, (60, 140, 60))
        t.disc(10, 8, 2, (30, 90, 36))
    elif name == "stone":
        speckle(t, 0, 0, 16, 16, STONE, rng, 10)
        for y in (0, 5, 10, 15):
            for x in range(16):
                t.set(x, y, shade(STONE, -45))
        for y0, off in ((0, 0), (5, 4), (10, 0)):
            for x in range(off, 16, 8):
                for y in range(y0, y0 + 5):
                    t.set(x, y, shade(STONE, -45))
    elif name == "roof":
        for y in range(16):
            for x in range(16):
                t.set(x, y, shade(ROOF, -20 if (y % 4 == 3) else ((x + (y // 4) * 2) % 8 == 0) * -15))
    elif name == "house":
        speckle(t, 0, 0, 16, 16, WALL, rng, 6)
        t.rect(4, 4, 8, 7, (90, 60, 40))
        t.rect(5, 5, 6, 5, (140, 190, 230))
        t.rect(7, 5, 1, 5, (90, 60, 40))
        t.rect(5, 7, 6, 1, (90, 60, 40))
    elif name == "door":
        speckle(t, 0, 0, 16, 16, WALL, rng, 6)
        t.rect(3, 2, 10, 14, (110, 70, 36))
        t.frame(3, 2, 10, 14, (70, 44, 20))
        t.set(10, 9, (240, 210, 90))
    elif name == "floor":
        for y in range(16):
            for x in range(16):
                t.set(x, y, shade(WOOD, 30 - (12 if y % 4 == 0 else 0) + rng.randint(-4, 4)))
    elif name == "sand":
        speckle(t, 0, 0, 16, 16, SAND, rng, 12, 4)
    elif name == "bridge":
        speckle(t, 0, 0, 16, 16, WATER, rng, 6)
        for x in range(0, 16, 4):
            t.rect(x, 1, 3, 14, shade(WOOD, 20))
            t.rect(x + 3, 1, 1, 14, shade(WOOD, -40))
    elif name == "fence":
        t.rect(0, 6, 16, 2, (170, 120, 70))
        t.rect(0, 11, 16, 2, (170, 120, 70))
        for x in (2, 9):
            t.rect(x, 3, 3, 12, (190, 140, 80))
            t.rect(x + 2, 3, 1, 12, (120, 80, 40))
    elif name == "rock":
        t.disc(8, 9, 6, (128, 124, 118))
        t.disc(6, 7, 3, (160, 156, 150))
        t.disc(10, 12, 2.5, (100, 96, 92))
    elif name == "well":
        t.disc(8, 9, 6.5, (120, 120, 130))
        t.disc(8, 9, 4, (30, 50, 100))
        t.rect(2, 1, 2, 8, WOOD)
        t.rect(12, 1, 2, 8, WOOD)
        t.rect(2, 1, 12, 2, ROOF)
    elif name == "rune":
        speckle(t, 0, 0, 16, 16, GRASS, rng, 16, 4)
        t.disc(8, 8, 6.5, (200, 200, 210))
        t.disc(8, 8, 5, (120, 200, 255))
        t.disc(8, 8, 3, (230, 250, 255))
        for k in range(-4, 5):
            t.set(8 + k, 8, (60, 120, 220))
            t.set(8, 8 + k, (60, 120, 220))
    elif name in ("chest", "chestopen"):
        # A chest standing on grass: scripts open it by changing the tile.
        speckle(t, 0, 0, 16, 16, GRASS, rng, 16, 6)
        t.blit(chest_frame(1 if name == "chestopen" else 0), 0, 0)
    elif name == "sign":
        t.rect(7, 9, 2, 7, (100, 62, 30))
        t.rect(2, 3, 12, 7, (196, 150, 90))
        t.frame(2, 3, 12, 7, (110, 70, 36))
        t.rect(4, 5, 8, 1, (90, 60, 40))
        t.rect(4, 7, 6, 1, (90, 60, 40))
    return t


def draw_tiles():
    rng = random.Random(7)
    columns = 8
    rows = (len(TILE_NAMES) + columns - 1) // columns
    sheet = Canvas(columns * 16, rows * 16)
    for i, name in enumerate(TILE_NAMES):
        sheet.blit(draw_tile(name, rng), (i % columns) * 16, (i // columns) * 16)
    sheet.save(os.path.join(CONTENT, "demo", "art", "tiles.png"))


def draw_person(direction, step, shirt, hair, skin=(240, 200, 160), pants=(60, 60, 110)):
    """One 16 x 24 frame. direction: 0 north, 1 east, 2 south, 3 west; step 0..2."""
    f = Canvas(16, 24)
    f.disc(8, 22.5, 5, (0, 0, 0, 70))  # shadow
    leg = [0, 1, -1][step]
    f.rect(5, 17, 2, 5 + (leg if leg > 0 else 0), pants)
    f.rect(9, 17, 2, 5 + (-leg if leg < 0 else 0), pants)
    f.rect(4, 10, 8, 8, shirt)
    f.rect(4, 10, 8, 1, shade(shirt, 30))
    arm = [0, 1, -1][step]
    f.rect(3, 11 + arm, 1, 5, skin)
    f.rect(12, 11 - arm, 1, 5, skin)
    f.disc(8, 6, 4.6, skin)
    if direction == 0:
        f.disc(8, 5.5, 4.6, hair)
    else:
        f.rect(4, 1, 8, 3, hair)
        if direction == 2:
            f.set(6, 6, (30, 30, 40))
            f.set(9, 6, (30, 30, 40))
            f.set(7, 8, shade(skin, -40))
            f.set(8, 8, shade(skin, -40))
        elif direction == 1:
            f.rect(4, 1, 3, 6, hair)
            f.set(10, 6, (30, 30, 40))
        else:
            f.rect(9, 1, 3, 6, hair)
            f.set(5, 6, (30, 30, 40))
    return f


def draw_person_sheet(name, shirt, hair, **kw):
    # Rows: north, east, south, west; three walking frames each.
    sheet = Canvas(3 * 16, 4 * 24)
    for d in range(4):
        for s in range(3):
            sheet.blit(draw_person(d, s, shirt, hair, **kw), s * 16, d * 24)
    sheet.save(os.path.join(CONTENT, "demo", "art", name + ".png"))


def chest_frame(frame):
    """The chest, closed (0) or open (1), on a transparent 16 x 16 frame."""
    c = Canvas(16, 16)
    c.rect(2, 6, 12, 9, WOOD)
    c.frame(2, 6, 12, 9, (80, 50, 24))
    c.rect(2, 9, 12, 1, (220, 190, 70))
    if frame == 0:
        c.rect(2, 3, 12, 4, shade(WOOD, 20))
        c.frame(2, 3, 12, 4, (80, 50, 24))
        c.rect(7, 7, 2, 3, (240, 210, 90))
    else:
        c.rect(2, 1, 12, 3, shade(WOOD, 20))
        c.frame(2, 1, 12, 3, (80, 50, 24))
        c.rect(4, 6, 8, 2, (250, 220, 80))
        c.set(6, 5, (255, 250, 200))
        c.set(9, 5, (255, 250, 200))
    return c


def draw_chest():
    # Two frames, closed and open; the same in each of the four direction rows.
    sheet = Canvas(32, 64)
    for frame in range(2):
        for row in range(4):
            sheet.blit(chest_frame(frame), frame * 16, row * 16)
    sheet.save(os.path.join(CONTENT, "demo", "art", "chest.png"))


def draw_hidden():
    # One transparent frame in each direction row: the spriteset of doodads
    # that are felt, not seen (the chest tiles' touch areas).
    Canvas(16, 64).save(os.path.join(CONTENT, "demo", "art", "hidden.png"))


def draw_window_style(path, face, border, light):
    # A nine-slice of 8-pixel corners and edges around a 8 x 8 background.
    c = Canvas(24, 24)
    c.rect(0, 0, 24, 24, border)
    c.rect(1, 1, 22, 22, light)
    c.rect(2, 2, 20, 20, shade(border, 20))
    c.rect(3, 3, 18, 18, face)
    for y in range(3, 21):
        for x in range(3, 21):
            c.set(x, y, shade(face, -(y - 3)))
    c.save(path)


def draw_arrows(folder):
    right = Canvas(8, 8)
    down = Canvas(8, 8)
    up = Canvas(8, 8)
    for i in range(4):
        for k in range(i, 7 - i):
            right.set(i + 2, k, (255, 255, 255))
            down.set(k, i + 2, (255, 255, 255))
            up.set(k, 5 - i, (255, 255, 255))
    right.save(os.path.join(folder, "arrow.png"))
    up.save(os.path.join(folder, "up_arrow.png"))
    down.save(os.path.join(folder, "down_arrow.png"))


def draw_intro(path):
    rng = random.Random(3)
    c = Canvas(320, 240)
    for y in range(240):
        for x in range(320):
            t = y / 239
            c.set(x, y, (int(20 + 40 * t), int(24 + 30 * t), int(60 + 90 * t)))
    for _ in range(140):
        x, y = rng.randrange(320), rng.randrange(150)
        b = rng.randint(140, 255)
        c.set(x, y, (b, b, b))
    for x in range(320):
        h = int(170 + 18 * math.sin(x / 23) + 9 * math.sin(x / 7 + 1))
        for y in range(h, 240):
            c.set(x, y, (30, 60 + (y - h) // 3, 40))
    c.disc(250, 60, 22, (250, 240, 200))
    c.disc(258, 54, 20, (int(20 + 40 * 0.25), int(24 + 30 * 0.25), int(60 + 90 * 0.25)))
    # Big blocky title letters.
    letters = {
        "T": ["#####", "..#..", "..#..", "..#..", "..#.."],
        "A": [".###.", "#...#", "#####", "#...#", "#...#"],
        "L": ["#....", "#....", "#....", "#....", "#####"],
        "V": ["#...#", "#...#", "#...#", ".#.#.", "..#.."],
        "E": ["#####", "#....", "####.", "#....", "#####"],
        "X": ["#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    }
    x0 = 40
    for ch in "TALVEX":
        for r, row in enumerate(letters[ch]):
            for k, cell in enumerate(row):
                if cell == "#":
                    c.rect(x0 + k * 7 + 2, 72 + r * 7 + 2, 7, 7, (20, 10, 30))
                    c.rect(x0 + k * 7, 72 + r * 7, 7, 7, (250, 200, 90))
                    c.rect(x0 + k * 7, 72 + r * 7, 7, 2, (255, 240, 180))
        x0 += 42
    c.save(path)


def draw_title_frames(folder):
    # A short loop for the title animation: a torch-lit sky with drifting sparks.
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(11)
    sparks = [(rng.randrange(160), rng.randrange(80), rng.choice([1, 2])) for _ in range(30)]
    for n in range(12):
        c = Canvas(160, 80)
        for y in range(80):
            for x in range(160):
                c.set(x, y, (20 + y // 4, 16 + y // 6, 50 + y // 2))
        for (sx, sy, speed) in sparks:
            y = (sy - n * speed * 3) % 80
            glow = (255, 200 - (n * 9) % 80, 80)
            c.set(sx, y, glow)
            c.set(sx, y + 1, shade(glow, -80))
        for x in range(160):
            h = int(60 + 6 * math.sin(x / 11 + n * 0.5))
            for y in range(h, 80):
                c.set(x, y, (40, 30 + (y - h) * 3, 30))
        c.save(os.path.join(folder, "title%02d.png" % n))


# --- sounds -----------------------------------------------------------------

def write_wav(path, samples, rate=22050):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + data)


def tone(freqs, seconds, rate=22050, volume=0.5, decay=4.0):
    out = []
    for i in range(int(seconds * rate)):
        t = i / rate
        env = math.exp(-decay * t) * min(1.0, t * 200)
        out.append(volume * env * sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs))
    return out


def noise(seconds, rate=22050, volume=0.3, decay=30.0, seed=1):
    rng = random.Random(seed)
    return [volume * math.exp(-decay * i / rate) * rng.uniform(-1, 1) for i in range(int(seconds * rate))]


def draw_sounds():
    sounds = os.path.join(CONTENT, "demo", "sounds")
    write_wav(os.path.join(sounds, "chest.wav"),
              tone([523], 0.12) + tone([659], 0.12) + tone([784, 1046], 0.5))
    write_wav(os.path.join(sounds, "talk.wav"), tone([880], 0.06, volume=0.3, decay=20))
    write_wav(os.path.join(sounds, "save.wav"), tone([392, 587], 0.25) + tone([523, 784], 0.6))
    write_wav(os.path.join(sounds, "door.wav"), noise(0.25, decay=12, seed=4))
    write_wav(os.path.join(sounds, "select.wav"), tone([660], 0.08, volume=0.35, decay=25))
    intro = tone([262, 330, 392], 0.4) + tone([294, 370, 440], 0.4) + tone([330, 415, 494, 659], 1.4, decay=2)
    write_wav(os.path.join(CONTENT, "system", "intro.wav"), intro)


# --- music ------------------------------------------------------------------

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def write_midi(path, tracks, tempo_us=500000, division=96):
    """tracks: list of (program, channel, [(start_tick, length_ticks, note, velocity)])."""
    chunks = []
    meta = vlq(0) + b"\xff\x51\x03" + struct.pack(">I", tempo_us)[1:] + vlq(0) + b"\xff\x2f\x00"
    chunks.append(b"MTrk" + struct.pack(">I", len(meta)) + meta)
    for program, channel, notes in tracks:
        events = []
        for start, length, note, vel in notes:
            events.append((start, 0x90 | channel, note, vel))
            events.append((start + length, 0x80 | channel, note, 0))
        events.sort(key=lambda e: (e[0], e[1] & 0xF0 == 0x90))
        body = vlq(0) + bytes([0xC0 | channel, program])
        now = 0
        for tick, status, note, vel in events:
            body += vlq(tick - now) + bytes([status, note, vel])
            now = tick
        body += vlq(0) + b"\xff\x2f\x00"
        chunks.append(b"MTrk" + struct.pack(">I", len(body)) + body)
    head = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), division)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(head + b"".join(chunks))


def melody(notes, beat=96):
    out, t = [], 0
    for note, beats in notes:
        if note:
            out.append((t, int(beats * beat * 0.9), note, 90))
        t += int(beats * beat)
    return out


def chords(progression, beat=96, beats=4):
    out, t = [], 0
    for chord in progression:
        for n in chord:
            out.append((t, beats * beat - 4, n, 60))
        t += beats * beat
    return out


def draw_music():
    music = os.path.join(CONTENT, "demo", "music")
    C, D, E, F, G, A, B = 60, 62, 64, 65, 67, 69, 71
    town = [(E, 1), (G, 1), (A, 2), (G, 1), (E, 1), (D, 2), (C, 1), (D, 1), (E, 1), (G, 1),
            (E, 2), (D, 2), (E, 1), (G, 1), (A, 2), (C + 12, 1), (B, 1), (A, 2), (G, 1), (E, 1),
            (D, 1), (E, 1), (C, 4)]
    write_midi(os.path.join(music, "town.mid"), [
        (73, 0, melody(town)),  # flute
        (0, 1, chords([[48, 55, 64], [45, 52, 60], [41, 48, 57], [43, 50, 59]] * 2)),
    ], tempo_us=520000)
    field = [(A - 12, 1.5), (C, 0.5), (E, 1), (A, 1), (G, 1.5), (E, 0.5), (D, 2), (F, 1.5),
             (E, 0.5), (D, 1), (C, 1), (B - 12, 1.5), (C, 0.5), (E, 2), (A - 12, 1.5), (C, 0.5),
             (E, 1), (A, 1), (B, 1.5), (A, 0.5), (G, 2), (E, 1), (D, 1), (C, 1), (B - 12, 1),
             (A - 12, 4)]
    write_midi(os.path.join(music, "field.mid"), [
        (48, 0, melody(field)),  # strings
        (32, 1, chords([[45], [43], [41], [40], [45], [43], [41], [40]])),
    ], tempo_us=450000)
    title = [(C, 2), (G, 2), (E, 1), (D, 1), (C, 2), (A - 12, 2), (E, 2), (D, 4)]
    write_midi(os.path.join(music, "title.mid"), [
        (46, 0, melody(title)),  # harp
        (89, 1, chords([[48, 55, 64], [45, 52, 60], [41, 48, 57], [43, 50, 55, 59]])),
    ], tempo_us=600000)


def main():
    draw_tiles()
    draw_person_sheet("hero", (60, 110, 200), (90, 50, 20))
    draw_person_sheet("companion", (190, 70, 140), (230, 200, 90))
    draw_person_sheet("villager", (90, 150, 80), (40, 30, 30))
    draw_person_sheet("guard", (150, 150, 160), (60, 40, 20), pants=(90, 80, 70))
    draw_person_sheet("elder", (120, 80, 150), (220, 220, 220))
    draw_chest()
    draw_hidden()
    system = os.path.join(CONTENT, "system")
    os.makedirs(system, exist_ok=True)
    draw_window_style(os.path.join(system, "window.png"), (40, 50, 120), (20, 20, 40), (200, 200, 230))
    draw_window_style(os.path.join(CONTENT, "demo", "art", "dialog.png"), (70, 40, 30), (30, 16, 10), (230, 200, 150))
    draw_arrows(system)
    draw_intro(os.path.join(system, "intro.png"))
    draw_title_frames(os.path.join(CONTENT, "demo", "art", "title"))
    draw_sounds()
    draw_music()


if __name__ == "__main__":
    main()
