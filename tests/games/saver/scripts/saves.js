// Writes slot.sav through a dropped file object and hold.sav through one
// still referenced, and reads unwritten.sav without writing it.
var hold;
function WriteSaves() {
  var dropped = OpenFile('slot.sav');
  dropped.write('gold', 7); dropped = null;
  hold = OpenFile('hold.sav'); hold.write('name', 'Ann');
  OpenFile('unwritten.sav').read('x', 0);
}
