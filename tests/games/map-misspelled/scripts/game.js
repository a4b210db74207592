function ShowMenu() {}
function Tick() {}
function game() {
  BindKey(KEY_M, 'ShowMneu');
  BindKey(KEY_N, 'ShowMneu');
  BindKey(KEY_ENTER, 'ShowMenu');
  AddFrameHook(1, 'Tcik');
  AddFrameHook(2, 'Tick');
  ChangeMap('town.rmp');
  ChangeMap('town.rmp');
  ExitMessage('played on');
}
