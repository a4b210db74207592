function game() { ExitMessage('launcher ran'); }
