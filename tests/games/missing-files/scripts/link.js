// A script that links a file the game does not have.
Link("battle.js");

function game() {
  FlipScreen();
}
