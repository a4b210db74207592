// The fields east of the village: a traveller, the river with its bridge,
// the save rune and a chest on the far bank.
Link("common.js");

var chestOpened = false;

function EnterMap() {
}

function LeaveMap() {
}

function ReadSign() {
  ShowMap();
  Say("", "West: back to the village.");
}

function SouthRoad() {
  ShowMap();
  Say("Aino", "The road south is washed out. We should turn back.");
}

function SavePoint() {
  ShowMap();
  if (!Ask("An old rune glows under your feet. Save your journey?"))
    return;
  var save = OpenFile("demo.sav");
  save.write("map", "field.rmp");
  save.write("saves", save.read("saves", 0) + 1);
  save = null; // written to disk when the object is collected or the map is left
  PlaySound("save.wav");
  Say("", "Your journey has been remembered.");
}

function OpenChest() {
  if (chestOpened) return;
  chestOpened = true;
  SetDoodadFrame(1);
  SetDoodadObstructive(false);
  PlaySound("chest.wav");
  ShowMap();
  Say("", "Inside the chest lies a faded map of lands beyond the river.");
}
