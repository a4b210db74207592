function game() {

  missingFunction();
}
