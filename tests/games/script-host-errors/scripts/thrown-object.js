// A thrown error object made on one line and thrown on another, and a
// rethrown value: the places a message names.
function Make() {
  return new Error('made here');
}
function game() {
  try {
    throw 7;
  } catch (e) {
    var kept = Make();
    throw kept;
  }
}
