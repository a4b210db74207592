Link('saves.js');
function game() {
  WriteSaves();
  for (;;) {}
}
