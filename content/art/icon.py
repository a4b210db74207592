#!/usr/bin/env python3
"""Draws the desktop icon: the demo's hero on a patch of grass and path, in
the demo's own pixel art, scaled up by whole numbers. Standard library only:

    python3 content/art/icon.py

It rewrites data/install/talvex.png (64 x 64), which `make install` puts in
the icon theme.
"""
import os
import random

import generate

ROOT = os.path.dirname(generate.CONTENT)


def scaled(canvas, factor):
    out = generate.Canvas(canvas.width * factor, canvas.height * factor)
    for y in range(out.height):
        for x in range(out.width):
            out.pixels[y * out.width + x] = list(canvas.get(x // factor, y // factor))
    return out


def draw_icon(path):
    rng = random.Random(11)
    ground = generate.Canvas(32, 32)
    for i, name in enumerate(["grass", "flowers", "path", "grass"]):
        ground.blit(generate.draw_tile(name, rng), (i % 2) * 16, (i // 2) * 16)
    icon = scaled(ground, 2)
    # Round the corners so it reads as an icon, not a tile.
    for y in range(64):
        for x in range(64):
            dx = max(0, 6 - x, x - 57)
            dy = max(0, 6 - y, y - 57)
            if dx * dx + dy * dy > 36:
                icon.pixels[y * 64 + x] = [0, 0, 0, 0]
    hero = scaled(generate.draw_person(2, 0, (200, 60, 50), (90, 50, 20)), 2)
    icon.blit(hero, 16, 12)
    icon.save(path)


if __name__ == "__main__":
    draw_icon(os.path.join(ROOT, "data", "install", "talvex.png"))
