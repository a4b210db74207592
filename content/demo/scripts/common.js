// Helpers shared by the game script and the map scripts. Each script
// environment links this file once for itself.

var DIALOG_KEYS = [KEY_ENTER, KEY_SPACE];

// Tiles of content/demo/art/tiles.png that the scripts change.
var TILE_CHEST = 21, TILE_CHEST_OPEN = 22;

// True once Enter or Space has been typed; other keys are dropped.
function DialogKeyTyped() {
  while (KeysLeft()) {
    var key = GetKey();
    for (var i = 0; i < DIALOG_KEYS.length; i++)
      if (key == DIALOG_KEYS[i]) return true;
  }
  return false;
}

// Draws a dialogue window at the bottom of the screen with the speaker's
// name (may be empty) above word-wrapped text.
function DrawDialog(speaker, text, more) {
  var width = GetScreenWidth();
  var height = GetScreenHeight();
  var boxX = 16, boxW = width - 32, boxH = 60, boxY = height - boxH - 12;
  DrawWindow(boxX, boxY, boxW, boxH);
  var textY = boxY;
  if (speaker != "") {
    SetTextColor(Color(255, 220, 120));
    DrawText(boxX, boxY, speaker);
    textY += 12;
  }
  SetTextColor(White);
  DrawTextBox(boxX, textY, boxW, boxY + boxH - textY, 0, text);
  // A blinking mark says that another page follows.
  if (more && Math.floor(GetTime() / 400) % 2 == 0)
    DrawText(boxX + boxW - StringWidth(">>"), boxY + boxH - 12, ">>");
}

// Shows one or more pages of text over whatever the screen shows now; Enter
// or Space turns the page. `speaker` may be empty.
function Say(speaker, pages) {
  if (typeof pages == "string") pages = [pages];
  var background = GrabImage(0, 0, GetScreenWidth(), GetScreenHeight());
  ClearKeyQueue();
  PlaySound("talk.wav");
  for (var p = 0; p < pages.length; p++) {
    // Drawn anew every frame, so the window stays on screen while it waits.
    do {
      background.blit(0, 0);
      DrawDialog(speaker, pages[p], p + 1 < pages.length);
      FlipScreen();
      Delay(15);
    } while (!DialogKeyTyped());
  }
  background.blit(0, 0);
  ClearKeyQueue();
}

// A yes/no question: the question stays in its window while the player
// chooses. True for yes; with `noFirst` the menu starts on "No".
function Ask(question, noFirst) {
  var background = GrabImage(0, 0, GetScreenWidth(), GetScreenHeight());
  DrawDialog("", question, false);
  ClearKeyQueue();
  PlaySound("talk.wav");
  var menu = Menu();
  var answers = noFirst ? ["No", "Yes"] : ["Yes", "No"];
  menu.addItem(answers[0]);
  menu.addItem(answers[1]);
  var chosen = menu.executeVertical(GetScreenWidth() - 88, 16, 64, 32, 16);
  var yes = chosen >= 0 && answers[chosen] == "Yes";
  background.blit(0, 0);
  ClearKeyQueue();
  return yes;
}

// Draws the map as it is now, so dialogue windows appear over it.
function ShowMap() {
  RenderMap();
}
