/*
 * Drives the game from the platform's calls: frame() runs posted tasks, advances the scene tree
 * and sound through step(), and then draws. While a play-ahead is pending, the same step() runs
 * many times per frame() with a fixed length instead of the caller's dt. Window and pointer events
 * go to the observer first, then to their handlers, and end by flushing the graveyard, so entities
 * let go by a handler outlive the call that dropped them. Only the task queue is guarded by a
 * mutex; the rest expects a single thread.
 */
#include "engine/runtime/engine.hpp"

#include <algorithm>
#include <chrono>

#include "engine/core/fatal.hpp"
#include "engine/display/draw_pass.hpp"

namespace engine {
Engine::Engine(Platform& platform)
    : platform_(platform),
      pointer_(root_),
      audio_(std::make_unique<Audio>(platform.audio())),
      drawPass_(std::make_unique<DrawPass>(platform.renderer())) {
    root_.setGraveyard(graveyard_);
}

Engine::~Engine() {
    // Whatever waits for destruction may still reach the engine's services.
    graveyard_.flush();
}

void Engine::frame(double dt) {
    if (!active_) return;
    if (observer_) observer_->frameRan(dt);
    runPostedTasks();
    if (aheadLeft_ > 0) {
        playAheadSlice();
    } else {
        // A dt of 2.5 s after a stall advances the game by 1 s, and a negative one by nothing.
        step(std::clamp(dt, 0.0, 1.0));
    }
    if (drawsFrames_) draw();
}

void Engine::step(double dt) {
    time_ += dt;
    ++frames_;
    updateTree(root_, dt);
    audio_->update(dt);
}

// Only records the request; a second call replaces what was left of the first. With zero or
// negative `frames` nothing is pending, and playedAhead is not emitted.
void Engine::playAhead(std::int64_t frames, double step, double sliceSeconds) {
    aheadLeft_ = std::max<std::int64_t>(frames, 0);
    aheadTotal_ = aheadLeft_;
    aheadStep_ = std::clamp(step, 0.0, 1.0);
    aheadSlice_ = sliceSeconds;
}

double Engine::playAheadProgress() const {
    // With 750 of 1000 frames left this gives 0.25; with nothing asked for, or all of it done, it
    // gives 1.
    return aheadTotal_ > 0 ? 1.0 - static_cast<double>(aheadLeft_) / static_cast<double>(aheadTotal_) : 1.0;
}

void Engine::playAheadSlice() {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(aheadSlice_);
    audio_->setSilent(true);
    // The clock is read every few frames: a frame of battle costs about a microsecond.
    constexpr int kFramesBetweenReads = 64;
    // The clock is read after the batch, so even a zero slice makes progress. 150 frames run as
    // batches of 64, 64 and 22 if time allows.
    do {
        for (int i = 0; i < kFramesBetweenReads && aheadLeft_ > 0; ++i) {
            // Counted down before the step, so code run by the last frame already sees
            // isPlayingAhead() as false.
            --aheadLeft_;
            step(aheadStep_);
        }
    } while (aheadLeft_ > 0 && Clock::now() < end);
    audio_->setSilent(false);
    if (aheadLeft_ == 0) {
        // Cleared before the signal, so that a listener can call playAhead again without its new
        // total being wiped.
        aheadTotal_ = 0;
        playedAhead.emit();
        graveyard_.flush();
    }
}

std::int64_t Engine::systemClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Engine::draw() { drawPass_->render(root_, windowWidth(), windowHeight()); }

const DrawStats& Engine::lastDraw() const { return drawPass_->lastFrame(); }

void Engine::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // No frames run while away, and no sound plays: everything resumes where it was.
    platform_.audio().setPaused(!active);
    if (observer_) observer_->activeChanged(active);
    activeChanged.emit(active);
    graveyard_.flush();
}

void Engine::quit() {
    if (quit_) return;
    // Set before anyone is told, so a listener that calls quit() again returns at once.
    quit_ = true;
    if (observer_) observer_->quitting();
    quitting.emit();
    graveyard_.flush();
}

void Engine::pointerDown(double x, double y, bool touch) {
    if (observer_) observer_->pointerEvent(EngineObserver::Pointer::Down, x, y, touch);
    pointer_.down(x, y, touch);
    graveyard_.flush();
}

void Engine::pointerMove(double x, double y, bool touch) {
    if (observer_) observer_->pointerEvent(EngineObserver::Pointer::Move, x, y, touch);
    pointer_.move(x, y, touch);
    graveyard_.flush();
}

void Engine::pointerUp(double x, double y, bool touch) {
    if (observer_) observer_->pointerEvent(EngineObserver::Pointer::Up, x, y, touch);
    pointer_.up(x, y, touch);
    graveyard_.flush();
}

void Engine::windowResized(int width, int height) {
    if (observer_) observer_->windowResized(width, height);
    resized.emit(width, height);
    graveyard_.flush();
}

void Engine::postToMainThread(std::function<void()> task) {
    const std::lock_guard lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

void Engine::runPostedTasks() {
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard lock(tasksMutex_);
        if (tasks_.empty()) return;
        // Taking the whole queue lets the tasks run without the lock, which a task needs in order
        // to post another without deadlocking.
        batch.swap(tasks_);
    }
    // Tasks posted by these tasks, or a nested call, wait for the next run.
    for (auto& task : batch) task();
    batch.clear();
    {
        const std::lock_guard lock(tasksMutex_);
        if (tasks_.empty()) tasks_.swap(batch);  // keeps the capacity for the next tasks
    }
    graveyard_.flush();
}

}  // namespace engine
