function game() { ExitMessage('Press a key'); }
