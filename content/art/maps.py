#!/usr/bin/env python3
"""Writes the demo game's two maps as Tiled maps (JSON, .tmj).

The maps can be opened and edited in the Tiled map editor; this script only
drew their first version. Run: python3 content/art/maps.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
MAPS = os.path.join(os.path.dirname(HERE), "demo", "maps")

# Tile indices of content/demo/art/tiles.png (see generate.py).
GRASS, FLOWERS, PATH, WATER, WATER1, WATER2, TREE, STONE = range(8)
ROOF, HOUSE, DOOR, FLOOR, SAND, BRIDGE, FENCE, ROCK = range(8, 16)
TALLGRASS, REDFLOWERS, WELL, SIGN, RUNE, CHEST, CHESTOPEN = range(16, 23)
NONE = -1
OBSTRUCTING = [WATER, WATER1, WATER2, TREE, STONE, ROOF, HOUSE, FENCE, ROCK, WELL, SIGN, CHEST,
               CHESTOPEN]
TILE_COUNT = 23


def tileset():
    tiles = []
    for tile in range(TILE_COUNT):
        entry = {"id": tile}
        if tile in OBSTRUCTING:
            entry["properties"] = [{"name": "obstruct", "type": "bool", "value": True}]
        if tile in (WATER, WATER1, WATER2):
            frames = [WATER, WATER1, WATER2]
            start = frames.index(tile)
            order = frames[start:] + frames[:start]
            entry["animation"] = [{"tileid": t, "duration": 250} for t in order]
        tiles.append(entry)
    # The rock is round: only its lower middle blocks, as a collision rectangle.
    tiles[ROCK].pop("properties")
    tiles[ROCK]["objectgroup"] = {
        "type": "objectgroup", "name": "", "draworder": "index", "id": 2, "opacity": 1,
        "visible": True, "x": 0, "y": 0,
        "objects": [{"id": 1, "name": "", "type": "", "x": 2, "y": 4, "width": 12, "height": 11,
                     "rotation": 0, "visible": True}],
    }
    return {
        "firstgid": 1, "name": "tiles", "image": "../art/tiles.png",
        "imagewidth": 128, "imageheight": 48, "tilewidth": 16, "tileheight": 16,
        "tilecount": TILE_COUNT, "columns": 8, "margin": 0, "spacing": 0, "tiles": tiles,
    }


class Grid:
    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.cells = [fill] * (width * height)

    def set(self, x, y, tile):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.cells[y * self.width + x] = tile

    def fill(self, x, y, w, h, tile):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, tile)

    def layer(self, name, layer_id):
        return {
            "type": "tilelayer", "name": name, "id": layer_id, "x": 0, "y": 0,
            "width": self.width, "height": self.height, "opacity": 1, "visible": True,
            "data": [0 if t == NONE else t + 1 for t in self.cells],
        }


def prop(name, value):
    kind = "bool" if isinstance(value, bool) else "int" if isinstance(value, int) else "string"
    return {"name": name, "type": kind, "value": value}


class Objects:
    def __init__(self):
        self.objects = []

    def add(self, kind, tx, ty, name="", **properties):
        self.objects.append({
            "id": len(self.objects) + 1, "name": name, "type": kind,
            "x": tx * 16 + 8, "y": ty * 16 + 8, "width": 0, "height": 0, "point": True,
            "rotation": 0, "visible": True,
            "properties": [prop(k, v) for k, v in properties.items()],
        })

    def layer(self, layer_id):
        return {"type": "objectgroup", "name": "entities", "id": layer_id, "x": 0, "y": 0,
                "opacity": 1, "visible": True, "draworder": "topdown", "objects": self.objects}


def house(ground, x, y, w):
    ground.fill(x, y, w, 2, ROOF)
    ground.fill(x, y + 2, w, 1, HOUSE)
    ground.set(x + w // 2, y + 2, DOOR)


def write(name, width, height, layers, properties):
    data = {
        "type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
        "renderorder": "right-down", "width": width, "height": height, "tilewidth": 16,
        "tileheight": 16, "infinite": False, "nextlayerid": len(layers) + 1, "nextobjectid": 100,
        "layers": layers, "tilesets": [tileset()],
        "properties": [prop(k, v) for k, v in properties.items()],
    }
    os.makedirs(MAPS, exist_ok=True)
    with open(os.path.join(MAPS, name), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def town():
    w, h = 30, 20
    ground = Grid(w, h, GRASS)
    top = Grid(w, h, NONE)
    for x in range(w):
        ground.set(x, 0, TREE)
        ground.set(x, h - 1, TREE)
    for y in range(h):
        ground.set(0, y, TREE)
        ground.set(w - 1, y, TREE)
    ground.fill(1, 10, w - 1, 2, PATH)          # the road east to the fields
    ground.fill(13, 4, 2, 7, PATH)
    ground.set(w - 1, 10, PATH)
    ground.set(w - 1, 11, PATH)
    house(ground, 3, 3, 5)
    house(ground, 10, 1, 7)
    house(ground, 19, 3, 5)
    ground.fill(3, 14, 6, 4, WATER)            # the pond
    ground.fill(4, 15, 4, 2, WATER1)
    ground.set(16, 6, WELL)
    ground.fill(18, 14, 8, 1, FENCE)
    for x, y in ((2, 7), (9, 7), (18, 8), (24, 7), (11, 15), (20, 16), (23, 16)):
        ground.set(x, y, FLOWERS)
    for x, y in ((12, 13), (14, 16), (22, 17), (25, 15)):
        ground.set(x, y, REDFLOWERS)
    ground.set(26, 9, SIGN)
    ground.set(22, 6, CHEST)                   # opened by its script: the tile changes
    # Tree crowns on the upper layer overhang the path edge.
    for x in range(2, 28, 5):
        top.set(x, h - 2, TREE)

    objects = Objects()
    objects.add("start", 27, 10, direction=6)
    objects.add("exit", 29, 10, destination="field.rmp", fade=400, entrance="west_road")
    objects.add("exit", 29, 11, destination="field.rmp", fade=400, entrance="west_road")
    # Persons talk when the party faces them and Enter is pressed.
    objects.add("person", 12, 6, name="elder", spriteset="elder.rss", movement=0,
                talk="TalkElder")
    objects.add("person", 20, 12, name="villager", spriteset="villager.rss", movement=1,
                talk="TalkVillager")
    objects.add("person", 8, 12, name="guard", spriteset="guard.rss", movement=0,
                talk="TalkGuard")
    # Triggers cover the whole width of the way, so they cannot be walked past.
    for y in (10, 11):
        objects.add("trigger", 26, y, function="ReadSign")
    for x in range(3, 9):
        objects.add("trigger", x, 13, function="PondView")
    # The chest is a tile; an unseen doodad on it runs OpenChest when touched.
    objects.add("doodad", 22, 6, spriteset="hidden.rss", function="OpenChest",
                obstructive=False, activation=1)
    # Where the party comes in from the fields.
    objects.add("entrance", 27, 10, name="east_road", direction=6)
    write("town.tmj", w, h, [ground.layer("ground", 1), objects.layer(2), top.layer("treetops", 3)],
          {"music": "town.mid", "script": "town.js"})


def field():
    w, h = 40, 30
    ground = Grid(w, h, GRASS)
    top = Grid(w, h, NONE)
    for x in range(w):
        ground.set(x, 0, TREE)
        ground.set(x, h - 1, TREE)
    for y in range(h):
        ground.set(0, y, TREE)
        ground.set(w - 1, y, TREE)
    ground.fill(0, 12, 24, 2, PATH)
    ground.set(0, 12, PATH)
    ground.set(0, 13, PATH)
    ground.fill(22, 3, 2, 24, PATH)
    ground.fill(28, 1, 3, h - 2, WATER)        # the river, crossed by a bridge
    ground.fill(29, 5, 1, 20, WATER1)
    ground.fill(26, 1, 2, h - 2, SAND)
    ground.fill(31, 1, 1, h - 2, SAND)
    ground.fill(26, 14, 6, 2, BRIDGE)
    ground.fill(24, 14, 2, 2, PATH)
    for x, y in ((5, 4), (7, 5), (10, 8), (15, 20), (17, 22), (6, 24), (34, 6), (36, 20), (12, 17)):
        ground.set(x, y, TREE)
    for x, y in ((3, 18), (9, 21), (18, 6), (34, 24), (35, 9)):
        ground.set(x, y, ROCK)
    for y in range(16, 26):
        for x in range(3, 14):
            if (x * 7 + y * 3) % 5 < 2:
                ground.set(x, y, TALLGRASS)
    for x, y in ((14, 5), (16, 9), (33, 12), (36, 16), (8, 10)):
        ground.set(x, y, FLOWERS)
    ground.set(2, 11, SIGN)
    ground.set(35, 14, RUNE)
    ground.set(37, 26, CHEST)
    for x in range(33, 38, 2):
        top.set(x, 2, TREE)

    objects = Objects()
    objects.add("start", 2, 12, direction=2)
    objects.add("exit", 0, 12, destination="town.rmp", fade=400, entrance="east_road")
    objects.add("exit", 0, 13, destination="town.rmp", fade=400, entrance="east_road")
    objects.add("person", 18, 18, name="traveller", spriteset="villager.rss", movement=1,
                talk="TalkTraveller")
    # The sign is read by facing it and pressing Enter (activation 0: talk).
    objects.add("doodad", 2, 11, spriteset="hidden.rss", function="ReadSign",
                obstructive=False, activation=0)
    objects.add("trigger", 35, 14, function="SavePoint")
    for x in (22, 23):
        objects.add("trigger", x, 26, function="SouthRoad")
    objects.add("doodad", 37, 26, spriteset="hidden.rss", function="OpenChest",
                obstructive=False, activation=1)
    # Where the party comes in from the village, and beside the rune, where
    # a saved journey goes on.
    objects.add("entrance", 2, 12, name="west_road", direction=2)
    objects.add("entrance", 34, 14, name="rune", direction=2)
    write("field.tmj", w, h, [ground.layer("ground", 1), objects.layer(2), top.layer("treetops", 3)],
          {"music": "field.mid", "script": "field.js"})


if __name__ == "__main__":
    town()
    field()
