function Space() { SetTile(19, 0, 0, 1); }
function game() {
  AddPartyCharacter('hero.rss');
  ChangeMap('keys.rmp');
  BindKey(KEY_SPACE, 'Space');
  MapEngine();
}
