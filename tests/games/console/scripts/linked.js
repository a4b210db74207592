Link('lib.js');
function game() { Hello(); }
