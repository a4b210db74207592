// Linked by game.js (and asked for again: linked once).
var linkedCount = (typeof linkedCount === 'number' ? linkedCount : 0) + 1;
function LinkedValue() { return 'lib ' + linkedCount; }
