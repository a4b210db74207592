function game() {
  var s = CreateSurface(1, 1);

  s.blit();
}