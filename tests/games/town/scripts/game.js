var updates = 0;
function Count() { if (++updates == 14) Exit(); }
function game() {
  AddPartyCharacter('hero.rss');
  ChangeMap('town.rmp');
  AddFrameHook(1, 'Count');
  MapEngine();
}
