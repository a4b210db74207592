var updates = 0;
function Count() { if (++updates == 10) Exit(); }
function game() {
  AddPartyCharacter('hero.rss');
  ChangeMap('first.rmp');
  AddFrameHook(1, 'Count');
  MapEngine();
}
