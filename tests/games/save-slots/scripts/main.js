// Adds 10 gold to slot.sav each run; reads untouched.sav without writing
// it, and tries to write a save outside the save folder.
function game() {
  var save = OpenFile('slot.sav');
  save.write('gold', save.read('gold', 0) + 10);
  var other = OpenFile('untouched.sav');
  other.read('gold', 0);
  var escape = OpenFile('../escaped.sav');
  escape.write('gold', 1);
}
