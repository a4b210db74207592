function game() { ExitMessage('hello'); }
