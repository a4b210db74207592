function game() {
  ChangeMap('town.rmp');
  console.log('made', CreatePerson('cat', 'red.rss', 120, 40, 0),
              CreatePerson('cat', 'red.rss', 0, 0, 0), GetPersonIndex('cat'),
              GetPersonIndex('dog'), GetPersonCount());
  var x = 120, y = 40;
  while (!IsPersonObstructed('cat', x + 1, y)) { QueueCommand('cat', WALK_EAST, false); x++; }
  while (IsPersonObstructed('cat', x + 1, y)) { QueueCommand('cat', WALK_SOUTH, false); y++; }
  for (var i = 0; i < 30; i++) QueueCommand('cat', WALK_EAST, false);
  var updates = 0;
  while (!IsCommandQueueEmpty('cat')) { UpdateMap(); updates++; }
  console.log('walked', updates, GetPersonX(0), GetPersonY(0));
  SetPersonPosition('cat', 200, 100);
  SetPersonDirection('cat', 6);
  console.log('placed', GetPersonX(0), GetPersonY(0), GetPersonLayer(0), GetPersonDirection(0));
  RenderMap(); FlipScreen();
  SetPersonVisible('cat', false);
  RenderMap(); FlipScreen();
  console.log('destroyed', DestroyPerson('cat'), DestroyPerson('cat'), GetPersonCount());
}
