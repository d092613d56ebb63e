#include "shell/sound_switch.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/storage/settings.hpp"
#include "shell/session.hpp"

void switchSound(Session& session, bool isOn, double fadeSeconds) {
    session.engine.audio().masterVolume.animateTo(isOn ? 1 : 0, fadeSeconds);
    session.isOnSound = isOn;
    // The game reports nothing: a setting that cannot be written holds for the run.
    session.settings.setBool(kSoundSetting, isOn);
}
