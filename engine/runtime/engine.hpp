#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/random.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/draw_stats.hpp"
#include "engine/input/pointer_input.hpp"
#include "engine/platform/platform.hpp"

namespace engine {

class DrawPass;

// Watches what drives the engine — the frames that ran and the events between them — for example to write a
// played session down as a script.
class EngineObserver {
public:
    enum class Pointer { Down, Move, Up };
    virtual ~EngineObserver() = default;
    virtual void frameRan(double /*dt*/) {}
    virtual void pointerEvent(Pointer /*kind*/, double /*x*/, double /*y*/, bool /*touch*/) {}
    virtual void windowResized(int /*width*/, int /*height*/) {}
    virtual void activeChanged(bool /*active*/) {}
    virtual void quitting() {}
};

// The running engine: the root of the scene tree, pointer input, sound, and the frame. Backends and the QA
// harness drive it through frame() and the event calls; everything it calls back runs on the main thread.
class Engine {
public:
    explicit Engine(Platform& platform);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Platform& platform() { return platform_; }
    Entity& root() { return root_; }
    // What the engine's tree let go of during a pass or an event, destroyed when it is over.
    Graveyard& graveyard() { return graveyard_; }
    PointerInput& pointer() { return pointer_; }
    Audio& audio() { return *audio_; }
    // The one seeded source of the run's draws; the harness seeds it.
    Random& random() { return random_; }
    // Whether packs load in the fixed order of a scripted run (see AssetLoader::Host).
    void setDeterministicLoads(bool deterministic) { deterministicLoads_ = deterministic; }
    bool deterministicLoads() const { return deterministicLoads_; }

    int windowWidth() const { return platform_.windowWidth(); }
    int windowHeight() const { return platform_.windowHeight(); }
    Signal<int, int> resized;

    // One frame: runs the tasks posted for the main thread, updates the tree with dt capped at 1 s, then
    // sound, then draws. An inactive application runs no frames.
    void frame(double dt);
    // Draws the tree into the renderer without updating (screenshots between frames).
    void draw();
    // Whether frame() draws; a run with nobody looking (the headless harness, which renders its screenshots on
    // demand) skips it.
    void setDrawsFrames(bool draws) { drawsFrames_ = draws; }
    // The last frame drawn into the platform's renderer.
    const DrawStats& lastDraw() const;

    // Whether the application is in front: false while its window is unfocused, minimised or hidden, or its
    // page is hidden. An inactive application runs no frames and its sound is paused. `activeChanged` is
    // emitted with the new value when it changes.
    void setActive(bool active);
    bool active() const { return active_; }
    Signal<bool> activeChanged;
    // The application ends as its user closes it: emits `quitting` once, whoever asks again. The backend calls
    // it when the window is closed, and then its loop ends.
    void quit();
    Signal<> quitting;

    // Events from the backend or the harness, in window pixels.
    void pointerDown(double x, double y, bool touch);
    void pointerMove(double x, double y, bool touch);
    void pointerUp(double x, double y, bool touch);
    void windowResized(int width, int height);

    // One observer at a time (null for none); it hears the raw dt, before the cap.
    void setObserver(EngineObserver* observer) { observer_ = observer; }

    // Thread-safe: the task runs on the main thread at the start of the next frame.
    void postToMainThread(std::function<void()> task);
    // Runs the posted tasks now (the loader's deterministic mode and tests use it between frames).
    void runPostedTasks();

    // Plays `frames` frames of `step` seconds each ahead of the clock, as fast as the machine allows: from the
    // next frame() on, each call runs as many of them as fit in `sliceSeconds` of wall time instead of a frame
    // of its own dt, starting no sound, then draws once (a progress bar can show). Results do not depend on
    // how the frames fall into slices. `playedAhead` is emitted after the last one.
    void playAhead(std::int64_t frames, double step, double sliceSeconds);
    bool isPlayingAhead() const { return aheadLeft_ > 0; }
    // The share of the frames asked for that has run, 0 to 1.
    double playAheadProgress() const;
    Signal<> playedAhead;

    // The wall clock in UTC milliseconds since 1970, the system's unless replaced (the harness gives scripted
    // runs one of its own, so that they replay).
    std::int64_t wallClockMs() const { return wallClock_(); }
    void setWallClock(std::function<std::int64_t()> clock) { wallClock_ = std::move(clock); }
    static std::int64_t systemClockMs();

    std::uint64_t frameCount() const { return frames_; }
    double time() const { return time_; }

private:
    void step(double dt);
    void playAheadSlice();

    Platform& platform_;
    // Before the root: what is buried may still be linked to the tree until it is destroyed.
    Graveyard graveyard_;
    Entity root_;
    PointerInput pointer_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<DrawPass> drawPass_;
    Random random_;
    bool deterministicLoads_ = false;
    bool active_ = true;
    bool quit_ = false;
    bool drawsFrames_ = true;
    EngineObserver* observer_ = nullptr;
    std::uint64_t frames_ = 0;
    double time_ = 0;
    std::int64_t aheadLeft_ = 0;
    std::int64_t aheadTotal_ = 0;
    double aheadStep_ = 0;
    double aheadSlice_ = 0;
    std::function<std::int64_t()> wallClock_ = &Engine::systemClockMs;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
