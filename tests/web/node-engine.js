// Runs the engine program built for node (build/web/talvex_node.js) as if
// it were the engine file of a run tree:
//   node node-engine.js <talvex_node.js> <tree>/engine <arguments...>
// The program finds its run tree from its own path (/proc/self/exe), which
// under node is node's; this answers that one question with the tree's
// engine file, so the program sees the layout the native engine sees.
'use strict';
const fs = require('fs');
const path = require('path');
const [program, engine, ...args] = process.argv.slice(2);
const readlink = fs.readlinkSync;
fs.readlinkSync = function (file, options) {
  if (file === '/proc/self/exe')
    return path.resolve(engine);
  return readlink.call(fs, file, options);
};
process.argv = [process.argv[0], path.resolve(engine), ...args];
require(path.resolve(program));
