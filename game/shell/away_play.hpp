#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "shell/away_result.hpp"
#include "shell/away_switch.hpp"
#include "tools/amount.hpp"

namespace engine {
class Engine;
class Settings;
}  // namespace engine

class AwayWindow;
class Session;

// The battle goes on while the player is away: the time away is played by the real battle from where it was
// left, untouched (no taps, purchases, skills or promotion), without drawing or sound, in slices between
// frames, then a window tells what it gave. It runs when a battle starts from a save whose tutorial is done,
// and when the application is back in front after being away; at least a minute away counts, at most 8 hours,
// and a clock that reads earlier than the leave (or the save) gives nothing. One absence plays once.
// A component of Main's container, so that it sees the battle start.
class AwayPlay : public engine::ComponentKindOf<AwayPlay> {
public:
    SB_COMPONENT_NAME(AwayPlay)
    static constexpr double kMostSeconds = 8 * 3600;
    static constexpr double kLeastSeconds = 60;
    // The battle's frame while played away, as a window at 60 frames a second runs it.
    static constexpr double kStep = 1.0 / 60;
    // Wall time played per frame: the window answers within a frame or two.
    static constexpr double kSliceSeconds = 0.03;
    // The progress bar shows only on a play this long.
    static constexpr double kBarAfterSeconds = 0.3;

    // What the last away play gave.
    using Result = AwayResult;

    explicit AwayPlay(Session& session);
    ~AwayPlay() override;

    void onUpdate(double dt) override;

    // Plays `seconds` away (capped) in frames of `step`, as a return does; false, and nothing plays, with the
    // switch off, no battle under way or a play already running.
    bool play(double seconds, double step = kStep);
    bool isPlaying() const { return isPlaying_; }
    const std::optional<Result>& last() const { return last_; }
    // The window after the play, while it is shown.
    AwayWindow* window() const;

    bool isOn() const;

private:
    void onActiveChanged(bool active);
    void onPlayed();
    void showBar();
    // The wall time in seconds since `from` (UTC ms), or nothing when the clock reads earlier.
    std::optional<double> secondsSince(std::int64_t from) const;

    Session& session_;
    engine::Engine& engine_;
    engine::Connection activeChanged_;
    engine::Connection played_;
    std::optional<std::int64_t> leftAt_;
    bool isStartChecked_ = false;
    bool isPlaying_ = false;
    Result playing_;
    Amount moneyBefore_;
    int killsBefore_ = 0;
    int levelBefore_ = 0;
    std::optional<Result> last_;
    // Over the stage while playing: takes every press, and shows the bar once the play has taken a while.
    std::unique_ptr<engine::Entity> overlay_;
    std::unique_ptr<engine::Entity> windowEntity_;
};
