function TalkElder() { console.log('elder', GetPersonDirection(0), KeysLeft()); }
function OpenBox() { console.log('box'); SetDoodadFrame(1); }
function Mute() { console.log('mute'); }
