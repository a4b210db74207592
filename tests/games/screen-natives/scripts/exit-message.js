function game() {
  SetFrameRate(30);
  GrabImage(0, 0, 1, 1);
  ExitMessage('not reached');
}
