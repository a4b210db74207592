function game() {
  console.log('a', 1, 2.5, true, null, undefined, {}, [1, 2], Symbol('s'), 'é');
}
