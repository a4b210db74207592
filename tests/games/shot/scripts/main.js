// Fills its 200 x 100 screen with one colour and records the key it gets.
function game() {
    ClearScreen();
    ApplyColorMask({red: 10, green: 200, blue: 30, alpha: 255});
    FlipScreen();
    var key = GetKey();
    var f = OpenFile("key");
    f.write("key", key);
}
