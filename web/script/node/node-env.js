// The engine program under node sees the process's environment, as a
// native program does (emscripten gives a program a small fixed one), and
// what the web platform layer posts to the page goes nowhere: frames are
// captured by the headless driver, and message boxes are on standard error.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  for (var name in process.env)
    ENV[name] = process.env[name];
}]);
var postMessage = function () {};
