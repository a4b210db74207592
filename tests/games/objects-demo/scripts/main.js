// Plays anim/dots.flc, asks a menu, draws spritesets/hero.rss and writes
// what it saw to save/result (the test writes the animation and spriteset).
function game() {
    PlayAnimation("dots.flc");
    var m = Menu();
    m.addItem("first");
    m.addItem("second");
    m.addItem("third");
    var chosen = m.executeVertical(16, 16, 200, 100, 16);
    var hero = LoadSpriteset("hero.rss");
    var again = LoadSpriteset("hero.rss");
    hero.drawFrame(1, 0, 5, 5);
    var f = OpenFile("result");
    f.write("chosen", chosen);
    f.write("animated", true);
    f.write("frames", hero.getNumFrames(0) + "," + again.getNumFrames(1));
}
