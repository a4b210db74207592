function game() { ChangeMap('town.rmp'); ChangeMap(''); }
