function game() {
  AddPartyCharacter('hero.rss');
  AddPartyCharacter('red.rss');
  ChangeMap('calls.rmp');
  console.log(GetPartyX(), GetPartyY(), GetPartyLayer(), GetPersonCount());
  QueueCommand('second', FACE_WEST, true);
  UpdateMap();
  for (var i = -1; i <= 2; i++)
    console.log(i, GetPersonName(i), GetPersonX(i), GetPersonY(i), GetPersonDirection(i));
  SetPartyPosition(50, 70, 1);
  console.log('layer', GetPartyX(), GetPartyY(), GetPartyLayer());
  SetPartyPosition(640, 60); SetPartyPosition(-1, 60); SetPartyPosition(0, 480);
  SetPartyPosition(10, 10, 2); SetPartyPosition(10, 10, -1);
  console.log('kept', GetPartyX(), GetPartyY(), GetPartyLayer());
  SetPartyPosition(100, 60, 0);
  RenderMap(); FlipScreen();
  SetCameraPosition(400, 300);
  RenderMap(); FlipScreen();
  FollowParty(true);
  RenderMap(); FlipScreen();
}
