// Linked by link-syntax.js.
var fine = 1;
var = 2;
