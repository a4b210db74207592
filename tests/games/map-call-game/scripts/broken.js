function EnterMap() {
  CallGameFunction('Missing');
}
