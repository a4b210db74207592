// Links a file with a syntax error on its third line.
function game() {
  Link('broken.js');
}
