// Everything both script hosts must do alike, printed and drawn: the
// constants, rounding, Math.random under the virtual clock, objects and
// their methods, Link, a map script in a scope of its own, CallGameFunction,
// Shared and Exit. The maps, spritesets, fonts, window style and animation
// are the demo's, copied in by the test.
Link('lib.js');
var fromGame = 'game';

function Twice(n) { return n * 2; }

function game() {
  console.log('constants', KEY_ENTER, MOVEMENT_REPEATED, WALK_EAST, FACE_WEST, 010, 0x10);
  var c = Color(300, 2.5, -1);
  console.log('colour', c.red, c.green, c.blue, c.alpha);
  console.log('random', Math.random(), Math.random());
  var s = CreateSurface(2.5, 1.5);
  console.log('rounded', s.getWidth(), s.getHeight(), CreateSurface(-2.5, '3').getWidth());
  s = CreateSurface(40, 30);
  s.setBrushColor(Color(0, 0, 255));
  s.rectangle(0, 0, 39, 29);
  s.setPenColor(Color(255, 255, 0));
  s.line(0, 0, 39, 29);
  s.circle(20, 15, 8);
  var copy = s.clone();
  copy.rotate(90, true);
  console.log('surfaces', copy.getWidth(), copy.getHeight(), typeof s.blit, s.blit.length);
  var image = s.createImage();
  var f = OpenFile('state');
  f.write('n', 3);
  f.write('x', 2.5);
  f.write('t', 'text');
  f.write('b', true);
  console.log('file', f.read('n', 0), f.read('x', 0.5), f.read('t', ''), f.read('b', false),
              f.read('none', 7), typeof f.read('none', 'z'));
  var hero = LoadSpriteset('hero.rss');
  console.log('spriteset', hero.getNumDirections(), hero.getNumFrames(0), hero.getNumFrames(99));
  SetFont('text.rfn');
  console.log('font', GetFontHeight(), StringWidth('Hello there'),
              WordWrapString('one two three four five', 40).join('|'),
              WordWrapString('a b', 100, { breakWords: true }).length);
  SetWindowStyle('dialog.rws');
  DrawWindow(100, 100, 120, 40);
  SetTextColor(Color(255, 200, 0));
  DrawText(104, 104, 'Both hosts');
  DrawTextBox(104, 120, 100, 20, 0, 'right aligned', { align: 'right' });
  image.blit(10, 10);
  copy.blit(60, 10);
  hero.drawFrame(0, 0, 120, 10);
  var grabbed = GrabImage(0, 0, 50, 50);
  grabbed.blit(200, 150);
  console.log('grabbed', grabbed.getWidth(), grabbed.getHeight());
  FlipScreen();
  var menu = Menu();
  menu.addItem('first');
  menu.addItem('second');
  console.log('menu', menu.executeVertical(16, 16, 120, 60, 16));
  PlayAnimation('title.flc');
  console.log('linked', LinkedValue(), Link('lib.js'));

  Shared.seen = ['game'];
  ChangeMap('town.rmp');
  UpdateMap();
  RenderMap();
  FlipScreen();
  console.log('after the map', typeof mapOnly, fromGame, Shared.seen.join(','));
  try {
    CallGameFunction('Twice');
    nothing();
  } catch (e) {
    console.log('caught', e.name);
  }
  Exit();
  console.log('never');
}
