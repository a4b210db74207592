// Counts the game's starts in a save file and says which start this is.
function game() {
  var file = OpenFile("visits.sav");
  var visits = file.read("visits", 0) + 1;
  file.write("visits", visits);
  file = null;
  ExitMessage("visit " + visits);
}
