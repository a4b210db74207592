var console = { log: function (t) { ExitMessage('own ' + t); } };
function game() { console.log('x'); }
