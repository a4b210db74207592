function Step() {}
function Touch() {}
