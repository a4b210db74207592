function game() {
  ChangeMap('frist.tmj');
  MapEngine();
}
