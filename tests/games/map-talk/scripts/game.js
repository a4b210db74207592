function Bound() { console.log('bound'); }
function game() {
  AddPartyCharacter('hero.rss');
  ChangeMap('talk.rmp');
  BindKey(KEY_SPACE, 'Bound');
  MapEngine();
}
