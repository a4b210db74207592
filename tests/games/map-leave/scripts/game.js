function game() { ChangeMap('town.rmp'); }
