// A name that is nowhere defined, on line 5.
function game() {
  FlipScreen();
  var gold = 3;
  return gold + goldInTheChest;
}
