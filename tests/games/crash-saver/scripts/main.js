// Saves generation after generation of slot.sav until it is killed. The
// file object is saved when collected; the garbage made in the loop keeps
// the collector busy.
// Payload is the one tests/crashsave/CrashSaveTest.cpp checks the saves against.
function Payload(g, line) {
  var t = '';
  for (var i = 0; i < 50; i++) t += ((g * 7919 + line * 50 + i) % 10007) + '.';
  return t;
}
function game() {
  for (;;) {
    var f = OpenFile('slot.sav');
    var g = f.read('generation', 0) + 1;
    f.write('generation', g);
    for (var l = 0; l < 60; l++) f.write('payload' + l, Payload(g, l));
    f.write('end', g);
    f = null;
    for (var k = 0; k < 200; k++) var junk = [k, {k: k}, new Array(200).join('x' + k)];
  }
}
