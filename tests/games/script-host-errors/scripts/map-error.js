// The demo's town.rmp (copied in by the test) runs scripts/town.js, whose
// EnterMap fails: the error names the map script's file and line.
function game() {
  ChangeMap('town.rmp');
  UpdateMap();
  console.log('not reached');
}
