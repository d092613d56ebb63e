#include "shell/away_switch.hpp"

#include "engine/storage/settings.hpp"

bool isAwayPlayOn(const engine::Settings& settings) { return settings.getBool(kAwaySetting).value_or(true); }

// The game reports nothing: a setting that cannot be written holds for the run.
void switchAwayPlay(engine::Settings& settings, bool on) { settings.setBool(kAwaySetting, on); }
