function game() { FlipScreen(); Delay(1500); }
