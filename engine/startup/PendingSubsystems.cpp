// Stand-ins for the subsystems that are not written yet: each part goes
// when the real one lands. (None are left.)
