/*
 * Plays the battle ahead for the time the player was away, then shows what that earned. Two paths
 * lead into play: a single check against the saved time once a battle is up, and the engine's
 * signal that the game is active again. play notes the money, kills and level, covers the screen
 * and hands the frames to the engine; onPlayed then subtracts the noted figures and opens the
 * summary window. One flag spans the two, so that plays do not overlap.
 */
#include "shell/away_play.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/assets/asset_pack.hpp"
#include "engine/display/fill_sprite.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "engine/storage/settings.hpp"
#include "gui/away_window.hpp"
#include "gui/progress_bar.hpp"
#include "screens/game_screen.hpp"
#include "shell/session.hpp"
#include "shell/stage.hpp"

namespace {

constexpr double kBarDimming = 0.5;
constexpr double kBarY = 320;

// The battle screen on top of the stack once its first frame has built it; none during a promotion's change.
GameScreen* battleUnderWay(const Session& session) {
    const engine::Entity* scene = session.director.topScene();
    GameScreen* battle = scene ? scene->get<GameScreen>() : nullptr;
    // A leaving screen fights on a copy of the model, so what it earned would not reach the
    // session's.
    return battle && battle->mainPanel && !battle->isLeaving ? battle : nullptr;
}

// Shows the bar and the dimming once the play has taken a while; until then the cover takes presses unseen.
class AwayOverlay : public engine::ComponentKindOf<AwayOverlay> {
public:
    SB_COMPONENT_NAME(AwayOverlay)
    explicit AwayOverlay(Session& session) : session_(session) {}

    void onUpdate(double /*dt*/) override {
        progress.set(session_.engine.playAheadProgress());
        if (bar_) return;
        // Read every few frames: the battle is played thousands of frames a slice.
        if (++frames_ % kFramesBetweenReads != 0) return;
        if (std::chrono::steady_clock::now() - started_ <
            std::chrono::duration<double>(AwayPlay::kBarAfterSeconds))
            return;
        owner()->get<engine::Sprite>()->setAlpha(kBarDimming);
        pages_ = session_.pack().hold({"options"});
        bar_ = std::make_unique<engine::Entity>();
        bar_->add<ProgressBar>(std::make_unique<engine::ImageSprite>(session_.pack().image("gui/away/bar_back")),
                               std::make_unique<engine::ImageSprite>(session_.pack().image("gui/away/bar_front")),
                               stage::width / 2.0, kBarY, progress);
        owner()->addChild(*bar_);
    }

    engine::AnimatedFloat progress;

private:
    static constexpr int kFramesBetweenReads = 256;
    Session& session_;
    // The bar's page (the options window's) while it shows.
    engine::PageHold pages_;
    // Declared after progress and pages_, so that the bar is destroyed before what it was built
    // from.
    std::unique_ptr<engine::Entity> bar_;
    // Real time rather than dt, which counts the battle's time while frames are played ahead.
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    int frames_ = 0;
};

}  // namespace

AwayPlay::AwayPlay(Session& session)
    : session_(session),
      engine_(session.engine),
      activeChanged_(engine_.activeChanged.connect([this](bool active) { onActiveChanged(active); })),
      played_(engine_.playedAhead.connect([this] { onPlayed(); })) {}

AwayPlay::~AwayPlay() {
    activeChanged_.disconnect();
    played_.disconnect();
}

bool AwayPlay::isOn() const { return isAwayPlayOn(session_.settings); }

AwayWindow* AwayPlay::window() const {
    // The entity stays owned after it leaves the tree, so only an attached window counts as
    // showing.
    return windowEntity_ && windowEntity_->parent() ? windowEntity_->get<AwayWindow>() : nullptr;
}

std::optional<double> AwayPlay::secondsSince(std::int64_t from) const {
    const std::int64_t now = engine_.wallClockMs();
    // A clock set back since then gives no answer rather than a negative time.
    if (now < from) return std::nullopt;
    return static_cast<double>(now - from) / 1000;
}

void AwayPlay::onUpdate(double /*dt*/) {
    if (isStartChecked_ || !battleUnderWay(session_)) return;
    // Used up whatever the outcome: a tutorial completed later does not bring the check back.
    isStartChecked_ = true;
    const GameData& record = session_.model.data();
    if (!record.isTutorComplete || !record.savedAt) return;
    if (const std::optional<double> away = secondsSince(*record.savedAt); away && *away >= kLeastSeconds)
        play(*away);
}

void AwayPlay::onActiveChanged(bool active) {
    if (!active) {
        leftAt_ = engine_.wallClockMs();
        return;
    }
    if (!leftAt_) return;
    const std::optional<double> away = secondsSince(*leftAt_);
    // Cleared before playing, so that one absence is not counted again if the signal repeats.
    leftAt_.reset();
    if (away && *away >= kLeastSeconds) play(*away);
}

bool AwayPlay::play(double seconds, double step) {
    if (isPlaying_ || !isOn() || !battleUnderWay(session_)) return false;
    playing_ = {};
    // Noted before the cut below, which loses the difference.
    playing_.capped = seconds > kMostSeconds;
    playing_.seconds = std::min(seconds, kMostSeconds);
    const GameData& record = session_.model.data();
    moneyBefore_ = record.money;
    killsBefore_ = session_.model.kills();
    levelBefore_ = record.level;
    // Frames enough for the whole time, as a wait of it runs.
    const auto frames = static_cast<std::int64_t>(std::ceil(playing_.seconds / step - 1e-9));
    // Set before the engine starts, since onPlayed ignores a finish that finds it false.
    isPlaying_ = true;
    if (windowEntity_) windowEntity_->detach();
    showBar();
    // The frame count is rounded up less a tiny allowance for division error: 60.5 steps make 61
    // frames, but 60.0000000001 stay 60.
    engine_.playAhead(frames, step, kSliceSeconds);
    // Nothing to play still shows what it gave.
    if (frames == 0) onPlayed();
    return true;
}

void AwayPlay::showBar() {
    overlay_ = std::make_unique<engine::Entity>();
    overlay_->add<engine::FillSprite>(0x000000, stage::width, stage::height).setAlpha(0);
    overlay_->add<AwayOverlay>(session_);
    owner()->addChild(*overlay_);
}

void AwayPlay::onPlayed() {
    // Lets through one finish for each play, so a repeated signal cannot build a second window.
    if (!isPlaying_) return;
    isPlaying_ = false;
    overlay_.reset();
    const GameData& record = session_.model.data();
    // Net changes since play began: money of 500 before and 620 after gives 120 coins.
    playing_.coins = record.money - moneyBefore_;
    playing_.kills = session_.model.kills() - killsBefore_;
    playing_.areas = record.level - levelBefore_;
    last_ = playing_;
    windowEntity_ = std::make_unique<engine::Entity>();
    windowEntity_->add<AwayWindow>(session_, playing_);
    owner()->addChild(*windowEntity_);
}
