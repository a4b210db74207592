function game() {
  console.warn('w');
  console.error('e', 7);
}
