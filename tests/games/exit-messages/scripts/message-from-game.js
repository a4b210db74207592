function game() {
  ExitMessage('Goodbye!');
}
