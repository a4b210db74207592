function EnterMap() {
  console.log('map sees', Shared.hero.name, CallGameFunction('AddGold', 5, 'entered'));
  Shared.visits = 1;
  Shared.hero.level = 2;
  try { CallGameFunction('Refuse'); } catch (e) { console.log('caught', e.message); }
}
function Step() { console.log('step', CallGameFunction('AddGold', 10, 'stepped')); }
