function game() {}
