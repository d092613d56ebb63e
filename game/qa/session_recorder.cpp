/*
 * Writes the recording as script lines, holding back equal frames as a count. Each other write
 * first empties that count, which keeps frames and commands in the order they happened.
 */
#include "qa/session_recorder.hpp"

namespace qa {

bool SessionRecorder::open(const std::string& path, std::uint64_t seed, int windowWidth, int windowHeight) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) return false;
    out_ << kVersionLine << '\n';
    command(SeedCommand{seed});
    command(WindowCommand{windowWidth, windowHeight});
    return flush();
}

void SessionRecorder::frame(double dt) {
    // Frames of 0.1, 0.1 and 0.2 become `frame 0.1 2` and, at the next write, `frame 0.2 1`.
    if (pendingFrames_ > 0 && dt != pendingDt_) writePendingFrames();
    pendingDt_ = dt;
    ++pendingFrames_;
}

void SessionRecorder::command(const Command& command) {
    writePendingFrames();
    out_ << formatScriptLine(command) << '\n';
}

void SessionRecorder::comment(const std::string& text) {
    writePendingFrames();
    out_ << "# " << text << '\n';
}

bool SessionRecorder::flush() {
    writePendingFrames();
    out_.flush();
    return static_cast<bool>(out_);
}

void SessionRecorder::writePendingFrames() {
    if (pendingFrames_ == 0) return;
    out_ << formatScriptLine(FrameCommand{pendingDt_, pendingFrames_}) << '\n';
    pendingFrames_ = 0;
}

}  // namespace qa
