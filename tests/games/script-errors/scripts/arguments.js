// A native called with too few arguments: the engine's own message.
function game() {
  FlipScreen();
  SetTile(3, 4);
}
