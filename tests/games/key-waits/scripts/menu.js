function game() {
  var m = Menu(); m.addItem('one'); m.addItem('two');
  ExitMessage('chose ' + m.executeVertical(16, 16, 200, 100, 16));
}
