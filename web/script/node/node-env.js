// The engine program under node sees the process's environment, as a
// native program does (emscripten gives a program a small fixed one).
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  for (var name in process.env)
    ENV[name] = process.env[name];
}]);
