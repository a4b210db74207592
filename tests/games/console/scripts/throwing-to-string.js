function game() {
  console.log({ toString: function () { throw new Error('boom'); } });
}
