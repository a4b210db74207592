// Names every key it is given until Escape, then says where the mouse is
// and whether its left button is down, in one exit message: what the page's
// keyboard and mouse reached the engine as.
var names = {};
names[KEY_A] = 'A';
names[KEY_1] = '1';
names[KEY_UP] = 'UP';
names[KEY_ENTER] = 'ENTER';
names[KEY_SEMICOLON] = 'SEMICOLON';
names[KEY_OPENBRACE] = 'OPENBRACE';
names[KEY_TILDE] = 'TILDE';
names[KEY_SPACE] = 'SPACE';
names[KEY_F5] = 'F5';

function game() {
  FlipScreen();
  var keys = [];
  for (;;) {
    var key = GetKey();
    if (key == KEY_ESCAPE) break;
    keys.push(key in names ? names[key] : String(key));
  }
  ExitMessage(keys.join(' ') + ' / mouse ' + GetMouseX() + ',' + GetMouseY() + ' left ' +
              MouseButtonPressed(0));
}
