var back = false;
function Back() { if (back) ExitMessage('back in the map'); }
function game() {
  ChangeMap('town.rmp');
  AddFrameHook(1, 'Back');
  MapEngine();
  back = true;
  ChangeMap('town.rmp');
  MapEngine();
}
