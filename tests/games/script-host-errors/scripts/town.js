// The map script of the demo's town.rmp here.
var entered = 0;

function EnterMap() {
  entered++;
  notDefinedAnywhere(entered);
}
