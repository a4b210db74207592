var gold = 0;
function AddGold(n, why) { gold += n; Shared.log.push(why); return gold; }
function Refuse() { throw new Error('no gold'); }
function game() {
  Shared.log = [];
  Shared.hero = { name: 'Aino' };
  ChangeMap('town.rmp');
  UpdateMap();
  console.log('game sees', gold, Shared.log.join(','), Shared.visits, Shared.hero.level);
  ChangeMap('broken.rmp');
}
