#pragma once

// The logical stage the game draws on, scaled into the window.
namespace stage {

constexpr int width = 1136;
constexpr int height = 640;

}  // namespace stage
