function game() {
  ClearScreen();
  SetFont('block.rfn');
  SetTextColor(Color(255, 0, 0));
  DrawTextBox(1, 0, 8, 1, 2, 'ab cd');
  FlipScreen();
  FadeFromColor(3, Color(0, 0, 255));
}
