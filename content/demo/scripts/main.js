// Talvex demo: the game script. The title screen, the party, the clock that
// turns day into night, the pause menu bound to the P key, and the state of
// the world that the save holds (the time and the opened chests).
Link("common.js");

var SAVE_FILE = "demo.sav";
var minutes = 8 * 60; // the clock starts at eight in the morning
var animationShown = false;
var titlePicture = null; // the painted sky behind the title, made once

// The state of the world lives in Shared, where the map scripts read and
// change it too: an opened chest stays open, a traveller who left is gone.
function NewWorld() {
  return { townChest: false, fieldChest: false, travellerLeft: false };
}

function game() {
  SetWindowStyle("dialog.rws");
  while (true) {
    var choice = TitleScreen();
    if (choice == 0) {
      minutes = 8 * 60;
      Shared.world = NewWorld();
      StartGame("town.rmp", "");
      ShowMap();
      Say("Aino", ["Morning already? The elder wanted to see us.",
                   "His house is the big one north of the road. Walk with the arrow keys, " +
                   "and face people and press Enter to talk."]);
    } else if (choice == 1) {
      var save = OpenFile(SAVE_FILE);
      var map = save.read("map", "");
      if (map == "") {
        titlePicture.blit(0, 0);
        Say("", "There is no saved game yet. Find the glowing rune in the fields to save.");
        continue;
      }
      var times = save.read("saves", 0);
      minutes = save.read("minutes", 8 * 60);
      Shared.world = NewWorld();
      Shared.world.townChest = save.read("townChest", false);
      Shared.world.fieldChest = save.read("fieldChest", false);
      // The journey goes on where it was saved (older saves: at the map's start).
      StartGame(map, save.read("entrance", ""));
      ShowMap();
      Say("", "Welcome back! You have saved " + times + (times == 1 ? " time." : " times."));
    } else {
      return;
    }
    PlayUntilQuit();
    return;
  }
}

// Escape ends MapEngine; the player is asked before the journey since the
// last save is lost.
function PlayUntilQuit() {
  while (true) {
    MapEngine();
    ShowMap();
    if (Ask("Quit? Unsaved progress is lost", true)) return;
  }
}

function TitleScreen() {
  ChangeMusic("title.mid");
  // The animation plays once; coming back to the title shows the menu.
  if (!animationShown) PlayAnimation("title.flc");
  animationShown = true;
  if (titlePicture == null) titlePicture = DrawTitleBackground();
  titlePicture.blit(0, 0);
  SetFont("title.rfn");
  SetTextColor(Color(40, 20, 10));
  var title = "Talvex Demo";
  var x = (GetScreenWidth() - StringWidth(title)) / 2;
  DrawText(x + 2, 42, title);
  SetTextColor(Color(255, 210, 110));
  DrawText(x, 40, title);
  SetFont("text.rfn");
  SetTextColor(White);
  var hint = "Arrows walk, Enter talks, P pauses";
  DrawText((GetScreenWidth() - StringWidth(hint)) / 2, GetScreenHeight() - 20, hint);
  FadeIn(300);
  var menu = Menu();
  menu.addItem("New game");
  menu.addItem("Continue");
  menu.addItem("Quit");
  var choice = menu.executeVertical(116, 110, 96, 48, 16);
  FadeOut(300);
  return choice;
}

// A sky, a moon and hills, painted on a surface once.
function DrawTitleBackground() {
  var width = GetScreenWidth(), height = GetScreenHeight();
  var sky = CreateSurface(width, height);
  for (var y = 0; y < height; y++) {
    sky.setPenColor(Color(20 + y / 6, 24 + y / 8, 60 + y / 3));
    sky.line(0, y, width - 1, y);
  }
  sky.setPenColor(Color(255, 255, 255));
  for (var i = 0; i < 60; i++)
    sky.setPixel((i * 97) % width, (i * 53) % (height / 2));
  sky.setPenColor(Color(250, 240, 200));
  sky.setBrushColor(Color(250, 240, 210));
  sky.circle(width - 36, 28, 14);
  for (var x = 0; x < width; x++) {
    var top = Math.floor(height * 0.72 + 12 * Math.sin(x / 23) + 6 * Math.sin(x / 7));
    sky.setPenColor(Color(30, 70, 40));
    sky.line(x, top, x, height - 1);
  }
  return sky.createImage();
}

// Enters `map` at its entrance of that name, or at its start for "".
function StartGame(map, entrance) {
  ClearParty();
  AddPartyCharacter("hero.rss");
  AddPartyCharacter("companion.rss");
  if (entrance != "") ChangeMap(map, entrance);
  else ChangeMap(map);
  AddFrameHook(60, "Clock");
  BindKey(KEY_P, "Pause");
  ApplyDaylight(0);
}

// The rune in the fields calls this (CallGameFunction in field.js): the
// save holds the map and the entrance beside the rune, the time of day and
// the chests opened so far.
function SaveJourney() {
  var save = OpenFile(SAVE_FILE);
  save.write("map", GetCurrentMap());
  save.write("entrance", "rune");
  save.write("minutes", minutes);
  save.write("townChest", Shared.world.townChest);
  save.write("fieldChest", Shared.world.fieldChest);
  save.write("saves", save.read("saves", 0) + 1);
  save = null; // written to disk when the object is collected or the game ends
  PlaySound("save.wav");
  ShowMap();
  Say("", "Your journey has been remembered.");
}

// Called by the map engine once a second: the clock runs a minute of game
// time per second and the light follows it.
function Clock() {
  minutes = (minutes + 1) % (24 * 60);
  ApplyDaylight(1000);
}

function ApplyDaylight(milliseconds) {
  var hour = minutes / 60;
  // Darkest at midnight, clear from eight to sixteen.
  var darkness = 0;
  if (hour < 8) darkness = (8 - hour) / 8;
  else if (hour > 16) darkness = (hour - 16) / 8;
  // A fade shorter than one map update (17 ms) would change nothing.
  SetColorMask(Color(10, 10, 60, Math.floor(darkness * 140)), Math.max(milliseconds, 17));
}

function TimeText() {
  var h = Math.floor(minutes / 60), m = minutes % 60;
  return (h < 10 ? "0" : "") + h + ":" + (m < 10 ? "0" : "") + m;
}

// A clock face drawn on a surface for the pause screen.
function DrawClockFace(size) {
  var face = CreateSurface(size, size);
  var c = Math.floor(size / 2), r = c - 2;
  face.setPenColor(Color(60, 40, 20));
  face.setBrushColor(Color(240, 230, 200));
  face.circle(c, c, r);
  for (var i = 0; i < 12; i++) {
    var a = i * Math.PI / 6;
    face.setPixel(c + Math.round(Math.sin(a) * (r - 3)), c - Math.round(Math.cos(a) * (r - 3)));
  }
  var hourAngle = ((minutes / 60) % 12) * Math.PI / 6;
  var minuteAngle = (minutes % 60) * Math.PI / 30;
  face.line(c, c, c + Math.round(Math.sin(hourAngle) * r * 0.5), c - Math.round(Math.cos(hourAngle) * r * 0.5));
  face.setPenColor(Color(160, 30, 30));
  face.line(c, c, c + Math.round(Math.sin(minuteAngle) * r * 0.8), c - Math.round(Math.cos(minuteAngle) * r * 0.8));
  return face;
}

function Pause() {
  RenderMap();
  ApplyColorMask(Color(0, 0, 0, 120));
  DrawWindow(24, 24, 120, 72);
  DrawText(28, 26, "Paused");
  DrawText(28, 42, "Time " + TimeText());
  DrawClockFace(48).blit(88, 40);
  var menu = Menu();
  menu.addItem("Resume");
  menu.addItem("Quit to the menu");
  if (menu.executeVertical(24, 120, 120, 32, 16) == 1)
    Exit();
}
