// The longest frame of ten minutes of battle, headless, with the game's saves going to a store of one of three
// kinds: the SQLite file through the writer thread (as the desktop plays), the SQLite file written inside the
// frame, and a store in memory (saves that cost nothing). The battle buys an upgrade every 10 s, so that the
// purchases save as well as the 30 s saves; every run plays the same seeded game.
//
//   save_frames thread|sync|memory FOLDER
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/asset_root.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "engine/storage/memory_storage.hpp"
#include "engine/storage/open_storage.hpp"
#include "engine/storage/writer_thread_storage.hpp"
#include "qa/game_run.hpp"
#include "qa/stage_space.hpp"
#include "shell/main_app.hpp"
#include "shell/screen.hpp"
#include "shell/session.hpp"

namespace {

// Runs the game on the headless platform and picks its store. A kind other than memory and sync
// gets the writer thread, wrapped round the same SQLite store that sync uses directly.
class BenchBackend final : public qa::RunBackend {
public:
    BenchBackend(std::string kind, std::string path) : kind_(std::move(kind)), path_(std::move(path)) {}
    engine::Platform& platform() override { return platform_; }
    bool drawsFrames() const override { return false; }
    std::string assetRoot() const override { return desktop::findAssetRoot(); }
    std::unique_ptr<engine::Storage> openStore() override {
        if (kind_ == "memory") return std::make_unique<engine::MemoryStorage>();
        if (kind_ == "sync") return engine::openStorage(path_);
        return std::make_unique<engine::WriterThreadStorage>(engine::openStorage(path_));
    }
    void resize(int, int) override {}
    bool shot(engine::Engine&, const std::string&) override { return false; }

private:
    std::string kind_;
    std::string path_;
    engine::HeadlessPlatform platform_;
};

// Compares the text of the names, not their pointers. False while there is no session or no top
// scene, or when that scene carries no Screen.
bool screenIs(const Main& main, const char* name) {
    const engine::Entity* scene = main.session ? main.session->director.topScene() : nullptr;
    const Screen* screen = scene ? scene->get<Screen>() : nullptr;
    return screen && std::string(name) == screen->typeName();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: save_frames thread|sync|memory FOLDER\n";
        return 2;
    }
    const std::string kind = argv[1];
    const std::string path = (std::filesystem::path(argv[2]) / ("save-" + kind + ".db")).string();
    // Each run starts without the saves of the one before; a file that is not there is no error.
    std::filesystem::remove(path);
    constexpr double kDt = 1.0 / 60;
    qa::GameRun run([&] { return std::make_unique<BenchBackend>(kind, path); }, 7, true);
    engine::Engine& engine = run.engine();
    Main& main = run.main();
    // Tests the condition before each frame, so one already met costs no frame. Gives up silently
    // after 36000 frames, which is 600 s of game time.
    const auto until = [&](auto reached) {
        for (int i = 0; i < 36000 && !reached(); ++i) engine.frame(kDt);
    };
    until([&] { return main.session && main.session->hasPack(); });
    GameModel& model = main.session->model;
    model.harnessRecord().isTutorComplete = true;
    model.harnessRecord().money = 1e12;
    model.harnessRecord().maxHeroLevel = 100000;
    for (int i = 0; i < 60; ++i) engine.frame(kDt);
    qa::pressAt(main, {568, 320});
    until([&] { return screenIs(main, "MenuScreen"); });
    for (int i = 0; i < 120; ++i) engine.frame(kDt);
    qa::pressAt(main, {568, 550});
    until([&] { return screenIs(main, "GameScreen"); });
    for (int i = 0; i < 60; ++i) engine.frame(kDt);

    // Ten minutes of 60 s at 60 frames a second: 36000 frames of game time, not clock time.
    constexpr int kFrames = 10 * 60 * 60;
    std::vector<double> frameMs;
    frameMs.reserve(kFrames);
    // Saves made on the way to the battle stay out of the count.
    const int savesBefore = model.data().saveCount;
    for (int i = 0; i < kFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // Bought inside the timed span, so that what the purchase costs this thread counts towards
        // the frame. Frames 0, 600 and so on up to 35400 buy, 60 calls in all.
        if (i % 600 == 0) model.upgrade(0, GameModel::Stat::Damage);
        engine.frame(kDt);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const int saves = model.data().saveCount - savesBefore;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    int over2ms = 0;
    for (double ms : frameMs) {
        total += ms;
        if (ms > 2) ++over2ms;
    }
    // Checked again at the end, since until() may have given up before the battle was reached.
    std::printf("%s, area %d: ", screenIs(main, "GameScreen") ? "battle" : "not in battle", model.data().level);
    // Percentiles are read by index from the ascending copy, multiplying before the integer
    // division so that the fraction is not lost. Of 36000 frames the 99.9th is entry 35964, with
    // 35 entries after it, the 99th is entry 35640, and the median is entry 18000, the upper of
    // the middle two.
    std::printf(
        "%s: %d frames, %d saves; frame ms: longest %.3f, 99.9th %.3f, 99th %.3f, median %.4f, mean %.4f; %d over "
        "2 ms\n",
        kind.c_str(), kFrames, saves, sorted.back(), sorted[sorted.size() * 999 / 1000],
        sorted[sorted.size() * 99 / 100], sorted[sorted.size() / 2], total / kFrames, over2ms);
    return 0;
}
