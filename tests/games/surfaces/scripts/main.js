// Draws on surfaces, images made from them, a loaded picture and the screen;
// tests/surface/SurfaceGameTest.cpp draws the same and compares the frame.
// images/pair.bmp (a red and a white pixel) is written by the test.
function game() {
    var s = CreateSurface(12, 10);
    s.setBrushColor(Color(0, 0, 255));
    s.rectangle(0, 0, 12, 10);
    s.setPenColor(Color(255, 0, 0));
    s.line(0, 0, 11, 9);
    s.line(11, -3, -4, 12);
    s.setBrushColor(Color(0, 255, 0));
    s.circle(8, 3, 2);
    s.setPixel(11, 9);
    var turned = s.clone();
    turned.rotate(90, false);
    turned.setPixel(0, 0);
    var grown = s.clone();
    grown.rotate(-30, true);
    var pair = LoadSurface('pair.bmp');
    pair.resize(4, 3);
    var image = s.createImage();
    s.rectangle(2, 2, 10, 8);
    s.blit(0, 0);
    image.blit(12, 0);
    turned.blit(0, 12);
    pair.blit(26, 0);
    grown.blit(14, 10);
    var grabbed = GrabSurface(12, 0, 4, 4);
    grabbed.blit(28, 20);
    var veil = CreateSurface(6, 4);
    veil.setBrushColor(Color(255, 255, 255, 100));
    veil.rectangle(0, 0, 6, 4);
    veil.blit(-2, 20);
    FlipScreen();
}
