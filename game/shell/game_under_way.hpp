#pragma once

// Whether the game is under way: the loading screen has been left. Until then the store holds everything the
// run has, and a new game stays without a save.
bool isGameUnderWay();
