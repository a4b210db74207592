function game() {
  var a = 1;
  ExitMessage('a'
  a = 2;
}
