#pragma once

#include <string>
#include <string_view>

// Load's step after the player has confirmed: the code's game replaces the one in play (which is kept aside),
// and a battle on the screen starts again over it, as after a promotion. The message of a refused code,
// changing nothing; empty when it was loaded.
class Session;

std::string loadSaveCode(Session& session, std::string_view code);
