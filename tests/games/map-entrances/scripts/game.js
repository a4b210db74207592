function Report(where) {
  console.log(where, GetCurrentMap(), GetPartyX(), GetPartyY(), GetPartyLayer(), GetPartyDirection());
}
function game() {
  AddPartyCharacter('hero.rss');
  ChangeMap('town.rmp', 'gate'); Report('gate');
  SetPartyDirection(1); SetPartyDirection(9); Report('turned');
  ChangeMap('field.rmp'); Report('field');
  UpdateMap(); Report('through the exit');
  RenderMap(); FlipScreen();
  ChangeMap(''); Report('no map');
}
