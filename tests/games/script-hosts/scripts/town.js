// The map script of the demo's town.rmp here: it has globals of its own,
// apart from the game script's, and reaches the game through
// CallGameFunction and Shared.
var mapOnly = 'map';
var fromGame = 'the map';

function EnterMap() {
  console.log('map sees', typeof LinkedValue, fromGame, KEY_ENTER, CallGameFunction('Twice', 21),
              Shared.seen.join(','));
  Shared.seen.push('map');
}

function LeaveMap() {}
