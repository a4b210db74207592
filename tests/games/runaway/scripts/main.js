// One frame, then a loop that never gives the engine back its turn.
function game() {
  FlipScreen();
  for (;;) {}
}
