// The bridge is out: the error names this file and line 4.
function CrossTheRiver() {
  var bridge = "out";
  throw new Error("the bridge is " + bridge);
}
