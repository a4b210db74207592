function game() { var = 1; }
