function game() {
  ClearScreen();
  LoadImage('pic.png').blit(2, 3);
  SetWindowStyle('frame.rws');
  DrawWindow(20, 10, 6, 4);
  SetFont('block.rfn');
  DrawText(40, 30, 'hi');
  FlipScreen();
  FadeOut(4);
}
