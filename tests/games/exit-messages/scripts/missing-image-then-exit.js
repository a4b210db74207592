function game() {
  LoadImage('missing.png');
  ExitMessage('second');
}
