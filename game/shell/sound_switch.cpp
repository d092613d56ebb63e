#include "shell/sound_switch.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/storage/settings.hpp"
#include "shell/g.hpp"

void switchSound(bool isOn, double fadeSeconds) {
    engine::Engine::current().audio().masterVolume.animateTo(isOn ? 1 : 0, fadeSeconds);
    G::isOnSound = isOn;
    // The game reports nothing: a setting that cannot be written holds for the run.
    if (G::settings) G::settings->setBool(kSoundSetting, isOn);
}
