// The fields east of the village: a traveller, the river with its bridge,
// the save rune and a chest on the far bank.
Link("common.js");

var CHEST_X = 37, CHEST_Y = 26;

function EnterMap() {
  SetPartyPosition(GetPartyX(), GetPartyY());
  TellGame("EnteredField");
}

function LeaveMap() {
}

function ReadSign() {
  ShowMap();
  Say("", "West: back to the village.");
}

function TalkTraveller() {
  ShowMap();
  Say("Traveller", "I came over the bridge this morning. The rune by the river still glows.");
}

function SouthRoad() {
  ShowMap();
  Say("Aino", "The road south is washed out. We should turn back.");
}

// The game script writes the save: it knows the time and both chests.
function SavePoint() {
  ShowMap();
  if (Ask("An old rune glows under your feet. Save your journey?"))
    TellGame("SaveJourney");
}

function OpenChest() {
  if (GetTile(CHEST_X, CHEST_Y, 0) != TILE_CHEST) return;
  SetTile(CHEST_X, CHEST_Y, 0, TILE_CHEST_OPEN);
  TellGame("OpenedFieldChest");
  PlaySound("chest.wav");
  ShowMap();
  Say("", "Inside the chest lies a faded map of lands beyond the river.");
}
