function game() { console.log(); }
