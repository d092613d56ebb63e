#pragma once

#include <string>
#include <string_view>

// Load's step after the player has confirmed: the code's game replaces the one in play, which is kept aside.
// The message of a refused code, changing nothing; empty when it was loaded. A battle on the screen must start
// again over the loaded game (GameScreen::loadSaveCode).
class Session;

std::string loadSaveCode(Session& session, std::string_view code);
