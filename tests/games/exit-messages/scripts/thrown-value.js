function game() {
  throw 'stop here';
}
