// The village: the elder, a wandering villager, a guard on his round, a
// chest by the east house and the pond.
Link("common.js");

var talkedToElder = false;
var chestOpened = false;

function EnterMap() {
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

function ReadSign() {
  ShowMap();
  Say("", "East: the fields and the river. West: the village of Talvex.");
}

function PondView() {
  ShowMap();
  Say("Aino", "The pond is full of little silver fish today.");
}

function OpenChest() {
  if (chestOpened) return;
  chestOpened = true;
  SetDoodadFrame(1);
  SetDoodadObstructive(false);
  PlaySound("chest.wav");
  ShowMap();
  Say("", "You found a silver key! It is cold and heavy.");
}
