#pragma once

namespace engine {
class Settings;
}

// The options window's switch of away play, remembered with the settings; on unless turned off.
inline constexpr const char* kAwaySetting = "awayPlay";
bool isAwayPlayOn(const engine::Settings& settings);
void switchAwayPlay(engine::Settings& settings, bool on);
