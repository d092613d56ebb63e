#include "qa/stage_space.hpp"

#include <cmath>
#include <limits>

#include "engine/runtime/engine.hpp"
#include "shell/main_app.hpp"

namespace qa {
namespace {

// Steps from `guess` one representable double at a time, a few each way, for the one that `forward` maps
// closest to `target`: the plain inverse is often a step off, and with a scale below 1 some pixels have no
// exact preimage at all.
template <class Forward>
double closestPreimage(double guess, double target, Forward forward) {
    constexpr int kSteps = 4;
    double best = guess;
    double bestError = std::abs(forward(guess) - target);
    double down = guess;
    double up = guess;
    for (int step = 0; step < kSteps && bestError > 0; ++step) {
        down = std::nextafter(down, -std::numeric_limits<double>::infinity());
        up = std::nextafter(up, std::numeric_limits<double>::infinity());
        for (const double candidate : {down, up}) {
            const double error = std::abs(forward(candidate) - target);
            if (error < bestError) {
                best = candidate;
                bestError = error;
            }
        }
    }
    return best;
}

}  // namespace

engine::Affine windowFromStage(const Main& main) {
    if (!main.container) return {};
    const auto* stage = main.container->get<engine::Sprite>();
    return stage ? stage->worldTransform() : engine::Affine{};
}

engine::Point stageToWindow(const Main& main, engine::Point stage) {
    return windowFromStage(main).apply(stage.x, stage.y);
}

engine::Point windowToStage(const Main& main, engine::Point window) {
    const engine::Affine forward = windowFromStage(main);
    const engine::Point guess = forward.inverse().apply(window.x, window.y);
    // The letterbox only scales and moves, so each axis can be matched on its own.
    if (forward.b != 0 || forward.c != 0) return guess;
    return {closestPreimage(guess.x, window.x, [&](double x) { return forward.apply(x, guess.y).x; }),
            closestPreimage(guess.y, window.y, [&](double y) { return forward.apply(guess.x, y).y; })};
}

void pressAt(const Main& main, engine::Point stage) { pressAtWindow(main.engine(), stageToWindow(main, stage)); }

void pressAtWindow(engine::Engine& engine, engine::Point window) {
    engine.pointerDown(window.x, window.y, true);
    engine.pointerUp(window.x, window.y, true);
}

}  // namespace qa
