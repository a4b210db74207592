function game() {
  LoadImage('missing.png');
  nothing();
}
