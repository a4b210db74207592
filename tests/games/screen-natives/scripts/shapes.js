function game() {
  ClearScreen();
  Point(1, 1, Color(255, 0, 0));
  Line(0, 3, 3, 4, Color(0, 255, 0));
  Rectangle(10, 2, 4, 3, Color(0, 0, 255));
  Rectangle(10, 8, 0, 3, Color(0, 0, 255));
  OutlinedRectangle(20, 2, 5, 4, White);
  OutlinedRectangle(30, 2, 8, 8, Yellow, 2);
  OutlinedRectangle(2, 30, 4, 4, Color(255, 255, 255, 128));
  GradientRectangle(40, 2, 2, 2, Red, Green, Blue, White);
  GradientRectangle(44, 2, 3, 1, Black, Color(254, 0, 0), Color(254, 0, 0), Black);
  Rectangle(2, 20, 6, 6, Color(255, 255, 255, 128));
  SetClippingRectangle(50, 20, 5, 5);
  Rectangle(-2147483648, -2147483648, 2147483647, 2147483647, Blue);
  Rectangle(0, 0, 2147483647, 2147483647, Red);
  Line(-2000000000, 22, 2000000000, 22, Green);
  Line(52, -2147483648, 52, 2147483647, Blue);
  Point(10, 30, Red);
  SetClippingRectangle(0, 0, 64, 48);
  var s = CreateSurface(3, 2);
  Rectangle(0, 40, s.getWidth(), s.getHeight(), White);
  FlipScreen();
}
