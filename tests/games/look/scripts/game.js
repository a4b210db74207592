// Shows maps/m.rmp for one frame and ends.
function Stop() { Exit(); }
function game() { ChangeMap('m.rmp'); AddFrameHook(1, 'Stop'); MapEngine(); }
