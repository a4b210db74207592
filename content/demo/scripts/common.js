// Helpers shared by the game script and the map scripts. Each script
// environment links this file once for itself.

var DIALOG_KEYS = [KEY_ENTER, KEY_SPACE];

function WaitForDialogKey() {
  while (true) {
    if (KeysLeft()) {
      var key = GetKey();
      for (var i = 0; i < DIALOG_KEYS.length; i++)
        if (key == DIALOG_KEYS[i]) return;
    }
    Delay(10);
  }
}

// Shows one or more pages of text in a window at the bottom of the screen,
// over whatever the screen shows now. `speaker` may be empty.
function Say(speaker, pages) {
  if (typeof pages == "string") pages = [pages];
  var width = GetScreenWidth();
  var height = GetScreenHeight();
  var background = GrabImage(0, 0, width, height);
  var boxX = 16, boxW = width - 32, boxH = 60, boxY = height - boxH - 12;
  ClearKeyQueue();
  PlaySound("talk.wav");
  for (var p = 0; p < pages.length; p++) {
    background.blit(0, 0);
    DrawWindow(boxX, boxY, boxW, boxH);
    var textY = boxY;
    if (speaker != "") {
      SetTextColor(Color(255, 220, 120));
      DrawText(boxX, boxY, speaker);
      textY += GetFontHeight() + 2;
    }
    SetTextColor(White);
    DrawTextBox(boxX, textY, boxW, boxY + boxH - textY, 0, pages[p]);
    if (p + 1 < pages.length) DrawText(boxX + boxW - StringWidth(">>"), boxY + boxH - GetFontHeight(), ">>");
    FlipScreen();
    WaitForDialogKey();
  }
  background.blit(0, 0);
  ClearKeyQueue();
}

// A yes/no question; true for yes.
function Ask(question) {
  Say("", question);
  var menu = Menu();
  menu.addItem("Yes");
  menu.addItem("No");
  return menu.executeVertical(GetScreenWidth() - 96, GetScreenHeight() - 120, 64, 32, 16) == 0;
}

// Draws the map as it is now, so dialogue windows appear over it.
function ShowMap() {
  RenderMap();
}
