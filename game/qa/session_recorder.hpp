#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "qa/script_command.hpp"

namespace qa {

// Writes a session as a script that replays it: a version line, the seed and window size, then every frame's
// time (runs of equal frames merged into one `frame DT COUNT`) and every command between frames.
class SessionRecorder {
public:
    static constexpr const char* kVersionLine = "# steelbarrage record 1";

    // False when the file cannot be written.
    bool open(const std::string& path, std::uint64_t seed, int windowWidth, int windowHeight);

    void frame(double dt);
    void command(const Command& command);
    // Writes a line that replays nothing, for what must not happen twice (a screenshot's file).
    void comment(const std::string& text);
    // Writes what is pending; false when the file could not take everything.
    bool flush();

private:
    void writePendingFrames();

    std::ofstream out_;
    double pendingDt_ = 0;
    std::int64_t pendingFrames_ = 0;
};

}  // namespace qa
