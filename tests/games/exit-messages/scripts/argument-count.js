function game() {
  ExitMessage();
}