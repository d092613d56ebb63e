#include "shell/sound_switch.hpp"

#include "engine/runtime/engine.hpp"
#include "shell/g.hpp"
#include "shell/main_app.hpp"

void switchSound(bool isOn, double fadeSeconds) {
    engine::Engine::current().audio().masterVolume.animateTo(isOn ? 1 : 0, fadeSeconds);
    G::isOnSound = isOn;
    // The game reports nothing: a setting that cannot be written holds for the run.
    if (Main::instance) Main::instance->settings->setBool(kSoundSetting, isOn);
}
