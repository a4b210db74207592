// A white frame around four quarters (red, green, blue, yellow) at the
// screen's size, drawn once; the window tests find it in the X server.
function fill(s, x1, y1, x2, y2, r, g, b) {
  s.setBrushColor({red: r, green: g, blue: b, alpha: 255});
  s.rectangle(x1, y1, x2, y2);
}
function game() {
  var w = GetScreenWidth(), h = GetScreenHeight();
  var s = CreateSurface(w, h);
  fill(s, 0, 0, w, h, 255, 255, 255);
  fill(s, 1, 1, w / 2, h / 2, 255, 0, 0);
  fill(s, w / 2, 1, w - 1, h / 2, 0, 255, 0);
  fill(s, 1, h / 2, w / 2, h - 1, 0, 0, 255);
  fill(s, w / 2, h / 2, w - 1, h - 1, 255, 255, 0);
  s.blit(0, 0);
  FlipScreen();
  GetKey();
}
