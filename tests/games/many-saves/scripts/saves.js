// 300 save files, s0.sav to s299.sav, each written once.
var files = [];
function WriteSaves() {
  for (var i = 0; i < 300; ++i) {
    files.push(OpenFile('s' + i + '.sav'));
    files[i].write('n', i);
  }
}
