#pragma once

#include "engine/core/component.hpp"

// The kind shared by the screen components (PreloaderScreen, MenuScreen, GameScreen), so that the screen of a
// scene entity is found without knowing which one it is.
class Screen : public engine::ComponentKindOf<Screen> {};
