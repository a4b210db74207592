// Counts its runs in save/runs and then ends.
function game() {
    var f = OpenFile("runs");
    f.write("count", f.read("count", 0) + 1);
}
