function Step() { SetTile(0, 14, 0, 1); }
