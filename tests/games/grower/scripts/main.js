// Grows its heap until the engine's limit ends it.
function game() {
  var a = [];
  for (;;) a.push([1, 2, 3, 4, 5, 6, 7, 8]);
}
