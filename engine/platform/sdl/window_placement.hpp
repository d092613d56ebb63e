#pragma once

#include <optional>
#include <span>
#include <string>

namespace engine {

// Where the desktop window was and how large, in the desktop's coordinates (the client area's top-left corner
// and size), and whether it was fullscreen; of a fullscreen window, the place it goes back to.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

// The part of a screen that windows may take (without its task bars), in the desktop's coordinates.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A remembered placement on the screens there are now, the first being the main one: it stays on the screen that
// holds its middle, else it is centred on the main one (a screen unplugged since); either way it is made no
// larger than that screen and moved inside it, so that its title bar can be reached. With no screens it is
// kept as it is.
WindowPlacement fitToScreens(WindowPlacement remembered, std::span<const ScreenArea> screens);

// The placement kept in the settings file at `path`; none when there is no file or it is damaged (not the JSON
// that writeWindowPlacement writes, or a size below one pixel).
std::optional<WindowPlacement> readWindowPlacement(const std::string& path);
// Sets the window's entry of the settings file at `path`, keeping the others; the file is replaced atomically: a
// crash leaves the old file or the new one, never a part.
bool writeWindowPlacement(const std::string& path, const WindowPlacement& placement);

}  // namespace engine
