// The first run writes long values (and a key too long to keep); the
// second reads them back and shows what it found.
var state = {log: []};
for (var i = 0; i < 100; ++i) state.log.push('turn ' + i + ': gold=' + i);
var name = 'A'.repeat(506) + 'gold=999999';
function game() {
  var save = OpenFile('slot.sav');
  if (save.read('state', '') == '') {
    save.write('name', name);
    save.write('state', JSON.stringify(state));
    save.write('K'.repeat(600), 'lost');
    return;
  }
  ExitMessage(['read:', save.read('name', '') == name, save.read('gold', 0),
               save.read('state', '') == JSON.stringify(state),
               save.read('K'.repeat(600), 'none')].join(' '));
}
