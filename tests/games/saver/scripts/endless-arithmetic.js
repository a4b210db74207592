Link('saves.js');
function game() {
  WriteSaves();
  var n = 0; while (true) n = (n + 1) % 7;
}
