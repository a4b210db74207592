function Touch() { SetDoodadFrame(1); }
