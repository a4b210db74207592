// The fields east of the village: a traveller, the river with its bridge,
// the save rune and a chest on the far bank.
Link("common.js");

var CHEST_X = 37, CHEST_Y = 26;

function EnterMap() {
  SetPartyPosition(GetPartyX(), GetPartyY());
  if (Shared.world.fieldChest) SetTile(CHEST_X, CHEST_Y, 0, TILE_CHEST_OPEN);
  // He went on to the village when the party last met him.
  if (Shared.world.travellerLeft) DestroyPerson("traveller");
}

function LeaveMap() {
}

function ReadSign() {
  ShowMap();
  Say("", "West: back to the village.");
}

function TalkTraveller() {
  ShowMap();
  Say("Traveller", ["I came over the bridge this morning. The rune by the river still glows.",
                    "Well, the village is waiting for me. Safe travels!"]);
  WalkAway();
}

// A short scene: the traveller sets off west, steps north around whatever
// stands in his way (the party too), and is gone.
function WalkAway() {
  SetPersonMode("traveller", MOVEMENT_NONE); // this empties his queue as well
  SetPersonDirection("traveller", 6);
  var me = GetPersonIndex("traveller");
  var x = GetPersonX(me), y = GetPersonY(me);
  for (var step = 0; step < 96; step++) {
    if (!IsPersonObstructed("traveller", x - 1, y, true)) {
      QueueCommand("traveller", WALK_WEST, false);
      x--;
    } else if (!IsPersonObstructed("traveller", x, y - 1, true)) {
      QueueCommand("traveller", WALK_NORTH, false);
      y--;
    } else {
      break;
    }
  }
  while (!IsCommandQueueEmpty("traveller")) {
    UpdateMap();
    RenderMap();
    FlipScreen();
    Delay(15);
  }
  DestroyPerson("traveller");
  Shared.world.travellerLeft = true;
  ClearKeyQueue();
}

function SouthRoad() {
  ShowMap();
  Say("Aino", "The road south is washed out. We should turn back.");
}

// The game script writes the save: it knows the time and both chests.
function SavePoint() {
  ShowMap();
  if (Ask("An old rune glows under your feet. Save your journey?"))
    CallGameFunction("SaveJourney");
}

function OpenChest() {
  if (GetTile(CHEST_X, CHEST_Y, 0) != TILE_CHEST) return;
  SetTile(CHEST_X, CHEST_Y, 0, TILE_CHEST_OPEN);
  Shared.world.fieldChest = true;
  PlaySound("chest.wav");
  ShowMap();
  Say("", "Inside the chest lies a faded map of lands beyond the river.");
}
