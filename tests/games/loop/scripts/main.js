function game() { while (true) { FlipScreen(); Delay(15); } }
