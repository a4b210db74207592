function game() { var a = [1, 2, 3]; }
