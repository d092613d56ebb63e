#pragma once

#include <memory>

#include "engine/core/entity.hpp"
#include "shell/screen.hpp"

class Session;

// A scene entity for the scene stack: the scene marker, then the screen (which may build its content as it
// is added).
std::unique_ptr<engine::Entity> makeScreenScene(std::unique_ptr<Screen> screen);

// Replaces the whole scene stack of `run` by the new screen, which slides in from above in 0.4 s; the old screen
// is destroyed when the slide ends.
void changeScreen(Session& run, std::unique_ptr<Screen> screen);
