// The title picture was never drawn.
function game() {
  FlipScreen();
  var title = LoadImage("title.png");
  title.blit(0, 0);
}
