#pragma once

// The sound switch of the title, the battle's panel and the options window: all sound (the music too) fades
// to the new state, and the choice is remembered for the next start, beside the saved game.
inline constexpr const char* kSoundSetting = "sound";
class Session;

void switchSound(Session& session, bool isOn, double fadeSeconds);
