function EnterMap() { SetTile(0, 0, 0, 1); }
