// An error thrown in a linked file, after the first frame.
Link("parts.js");

function game() {
  FlipScreen();
  CrossTheRiver();
}
