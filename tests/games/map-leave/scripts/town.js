function LeaveMap() {
  SetTile(2, 0, 0, 6.5);
  SetLayerVisible(0, false);
  ExitMessage('left with tiles ' + GetTile(1, 0, 0) + ' ' + GetTile(2, 0, 0) +
              ', layer shown ' + IsLayerVisible(0));
}
