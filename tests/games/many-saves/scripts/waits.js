Link('saves.js');
function game() {
  WriteSaves();
  while (true) GetKey();
}
