// Prints three numbers of Math.random on one line.
function game() {
  console.log(Math.random(), Math.random(), Math.random());
}
