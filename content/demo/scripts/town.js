// The village: the elder, a wandering villager, a guard on his round, a
// chest by the east house and the pond.
Link("common.js");

var CHEST_X = 22, CHEST_Y = 6;
var talkedToElder = false;

function EnterMap() {
  // The companion walks a step behind, not on top of the hero.
  SetPartyPosition(GetPartyX(), GetPartyY());
  // A chest opened before (in this journey or a saved one) stays open.
  if (Shared.world.townChest) SetTile(CHEST_X, CHEST_Y, 0, TILE_CHEST_OPEN);
  // The guard walks three tiles east and back, for ever.
  SetPersonMode("guard", MOVEMENT_REPEATED);
  for (var i = 0; i < 48; i++) QueueCommand("guard", WALK_EAST, false);
  QueueCommand("guard", FACE_WEST, true);
  for (var i = 0; i < 48; i++) QueueCommand("guard", WALK_WEST, false);
  QueueCommand("guard", FACE_EAST, true);
}

function LeaveMap() {
}

function TalkElder() {
  ShowMap();
  if (!talkedToElder) {
    Say("Elder", ["Ah, there you are. The river bridge to the east has been quiet for days.",
                  "Walk out along the road and see that all is well. There is an old rune in the fields; " +
                  "touch it and your journey will be remembered."]);
    talkedToElder = true;
  } else {
    Say("Elder", "The road east leaves the village past the sign. Take care out there.");
  }
}

function TalkVillager() {
  ShowMap();
  // The game script keeps the time of day.
  Say("Villager", "Lovely weather for a walk, and only " + CallGameFunction("TimeText") +
      ". Mind the pond, it is deeper than it looks.");
}

function TalkGuard() {
  ShowMap();
  Say("Guard", "All quiet on my round. The elder is waiting for you by his house.");
}

// The sign's second page is in the traders' old script (Cyrillic, which
// the text font holds).
function ReadSign() {
  ShowMap();
  Say("", ["East: the fields and the river. West: the village of Talvex.",
           "Below, in the traders' old script: «Восток — поля и река. Запад — деревня Талвекс.»"]);
}

function PondView() {
  ShowMap();
  Say("Aino", "The pond is full of little silver fish today.");
}

// The chest is a tile: opening it changes the tile, and the game script
// remembers it for the save.
function OpenChest() {
  if (GetTile(CHEST_X, CHEST_Y, 0) != TILE_CHEST) return;
  SetTile(CHEST_X, CHEST_Y, 0, TILE_CHEST_OPEN);
  Shared.world.townChest = true; // for the save, and for coming back
  PlaySound("chest.wav");
  ShowMap();
  Say("", "You found a silver key! It is cold and heavy.");
}
