#pragma once

class Session;

// Whether the game of `session` (null before the stage is built) is under way: the loading screen has been
// left. Until then the store holds everything the run has, and a new game stays without a save.
bool isGameUnderWay(const Session* session);
