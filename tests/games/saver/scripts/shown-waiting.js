// Writes the saves, presents one frame, then waits for keys for ever (the
// web player's stop starts counting at the first frame).
Link('saves.js');
function game() {
  WriteSaves();
  FlipScreen();
  while (true) GetKey();
}
