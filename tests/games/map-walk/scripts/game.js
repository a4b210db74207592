var updates = 0;
function Count() { if (++updates == 20) Exit(); }
function game() {
  AddPartyCharacter('hero.rss');
  ChangeMap('walk.rmp');
  for (var i = 0; i < 16; i++) QueueCommand('walker', WALK_EAST, false);
  for (var i = 0; i < 16; i++) QueueCommand('walker', WALK_WEST, false);
  AddFrameHook(1, 'Count');
  MapEngine();
}
