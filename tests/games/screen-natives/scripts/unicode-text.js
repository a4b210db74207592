function game() {
  ClearScreen();
  SetFont('ext.rfn');
  DrawText(0, 0, 'A\u0416\u03a9\u4e2d');
  var lines = WordWrapString('\u0416\u0416 \u4e2d A', 12);
  var quirks = WordWrapString('A \u0416', 3);
  console.log(lines.join('|') + ';' + quirks.join('|') + ';' + StringWidth('A\u4e2d'));
  DrawTextBox(0, 10, 20, 0, 0, 'A \u0416', {align: 'right', lineHeight: 8});
  DrawTextBox(0, 20, 8, 0, 0, 'AAAAA', {breakWords: true, lineHeight: 4});
  DrawTextBox(40, 10, 5, 0, 0, 'A \u0416');
  SetFont('bytes.rfn');
  DrawText(0, 40, '\u2014\u201c\u20ac\u0416\u00e9');
  FlipScreen();
}
