// A missing picture is the game's message; the script goes on with an
// empty surface.
function game() { var m = LoadSurface('missing.png'); m.setPixel(0, 0); m.blit(0, 0); m.clone().blit(1, 1); m.createImage().blit(2, 2); }