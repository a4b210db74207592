Link('saves.js');
function game() {
  WriteSaves();
  ExitMessage('bye');
}
