#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_pack.hpp"
#include "engine/core/fatal.hpp"
#include "engine/core/random.hpp"
#include "engine/display/text_sprite.hpp"
#include "engine/platform/ads/counting_ad_service.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "engine/storage/memory_storage.hpp"
#include "qa/named_elements.hpp"
#include "qa/run_view.hpp"
#include "qa/script_command.hpp"
#include "qa/stage_space.hpp"
#include "shell/main_app.hpp"
#include "shell/screen.hpp"
#include "shell/session.hpp"
#include "shell/stage.hpp"

// Game tests: a headless 1136x640 engine with both packs loaded, and the stage, game state and scene stack
// built as Main builds them, over a fresh memory store and with the random source reseeded. The platform,
// the engine and the packs are made once per test binary, since the packs' textures and sounds belong to
// that engine and loading takes time; everything else is made for each test and taken down after it.
class GameFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr std::uint64_t kSeed = 12345;

    GameFixture() {
        Shared& shared = this->shared();
        shared.engine.setActive(true);
        shared.engine.setDeterministicLoads(true);
        shared.engine.random().reseed(kSeed);
        main = std::make_unique<Main>(shared.engine, storage, &ads);
        main->session->lendPack(*shared.game);
        soundsBefore_ = platform().audioDevice().starts().size();
        startTime_ = shared.engine.time();
    }

    ~GameFixture() override {
        main.reset();
        Shared& shared = this->shared();
        shared.engine.audio().masterVolume = 1;
        shared.engine.setActive(true);
        if (platform().windowWidth() != stage::width || platform().windowHeight() != stage::height) {
            platform().setWindowSize(stage::width, stage::height);
            shared.engine.windowResized(stage::width, stage::height);
        }
    }

    engine::HeadlessPlatform& platform() { return shared().platform; }
    engine::Engine& engine() { return shared().engine; }
    const engine::AssetPack& bootstrapPack() { return *shared().bootstrap; }
    // The game pack every test's run is lent.
    const engine::AssetPack& sharedGamePack() { return *shared().game; }

    void frame(double dt = kFrame, int count = 1) {
        for (int i = 0; i < count; ++i) engine().frame(dt);
    }

    // Runs frames of dt until at least `seconds` have passed, as the harness's `wait`.
    void wait(double seconds, double dt = kFrame) { frame(dt, static_cast<int>(qa::framesToWait(seconds, dt))); }

    // Seconds of frame time since the test began.
    double elapsed() { return engine().time() - startTime_; }

    // A touch at a stage point, mapped through the letterbox as the harness's `press`.
    void press(double stageX, double stageY) { qa::pressAt(*main, {stageX, stageY}); }
    // A touch at the centre of a named element, as the harness's `tap`; a failure when it is not shown.
    void tap(std::string_view name) {
        const std::string error = qa::tapElement(*main, name);
        EXPECT_EQ(error, "") << "tap " << name;
    }

    // The window becomes width x height and the stage is fitted into it again.
    void resize(int width, int height) {
        platform().setWindowSize(width, height);
        engine().windowResized(width, height);
        main->onResize();
    }

    // Makes `scene` the only scene at once, with no slide.
    void showScreen(std::unique_ptr<engine::Entity> scene) { director().unwindToScene(std::move(scene)); }

    // What the run hands its screens.
    Session& session() { return *main->session; }
    GameModel& model() { return main->session->model; }
    const engine::AssetPack& pack() { return main->session->pack(); }
    engine::Director& director() { return main->session->director; }
    // Calls f on `root` and every entity attached under it, in update order.
    template <class F>
    static void forEachUnder(const engine::Entity& root, F&& f) {
        f(root);
        root.forEachChild([&](const engine::Entity& child) { forEachUnder(child, f); });
    }
    // The sprites of `asset` attached under `root` (the whole scene when none is given), in drawing order: what a
    // test looks for instead of a layer's children by index.
    std::vector<const engine::Sprite*> spritesOf(std::string_view asset, const engine::Entity* root = nullptr) {
        return spritesUnder(asset, root ? *root : engine().root());
    }
    // The same under any root, on the scene or off it.
    static std::vector<const engine::Sprite*> spritesUnder(std::string_view asset, const engine::Entity& root) {
        std::vector<const engine::Sprite*> found;
        forEachUnder(root, [&](const engine::Entity& entity) {
            const engine::Sprite* sprite = engine::spriteOf(entity);
            if (sprite && sprite->assetName() == asset) found.push_back(sprite);
        });
        return found;
    }
    // The one sprite of `asset` under `root`; the test fails (by a throw) unless there is exactly one.
    static const engine::Sprite& theSprite(std::string_view asset, const engine::Entity& root) {
        const std::vector<const engine::Sprite*> found = spritesUnder(asset, root);
        if (found.size() != 1)
            throw std::runtime_error(std::to_string(found.size()) + " sprites show " + std::string(asset));
        return *found.front();
    }
    // The one text sprite under `root` that says `text`; the test fails (by a throw) unless there is exactly one.
    static const engine::TextSprite& theText(std::string_view text, const engine::Entity& root) {
        std::vector<const engine::TextSprite*> found;
        forEachUnder(root, [&](const engine::Entity& entity) {
            const auto* sprite = dynamic_cast<const engine::TextSprite*>(engine::spriteOf(entity));
            if (sprite && sprite->text() == text) found.push_back(sprite);
        });
        if (found.size() != 1)
            throw std::runtime_error(std::to_string(found.size()) + " texts say " + std::string(text));
        return *found.front();
    }
    // The assets of the sprites shown under `root`, its own included, in drawing order: attached and visible
    // down from `root`. Fills have no asset and are left out; a text is named by its font.
    static std::vector<std::string> assetsShown(const engine::Entity& root) { return assetsUnder(root, false); }
    // The same, hidden sprites too.
    static std::vector<std::string> assetsAttached(const engine::Entity& root) { return assetsUnder(root, true); }
    // The components T on the tree under `root`, in update order.
    template <class T>
    static std::vector<T*> componentsUnder(const engine::Entity& root) {
        std::vector<T*> found;
        forEachUnder(root, [&](const engine::Entity& entity) {
            if (T* component = entity.get<T>()) found.push_back(component);
        });
        return found;
    }
    // The screens alive on the stage: one, or two while a slide brings a new one in over the old.
    int screensAlive() { return static_cast<int>(componentsUnder<Screen>(director().root()).size()); }
    // Whether the harness finds the named element shown, as `tap` would press it.
    bool isShown(std::string_view name) { return qa::locateElement(*main, name).error.empty(); }

    // The battle's landscapes by background id, as the back layer shows them: the left half, then the right.
    static inline const std::vector<std::string> kLandscapes[] = {
        {"backs/back_1_left", "backs/back_1_right"},
        {"backs/back_tanks_2_left", "backs/back_tanks_2_rigth"},
        {"backs/back_tanks_3_left", "backs/back_tanks_3_rigth"}};

    // The battle screen of the newest scene, or null.
    GameScreen* battle() { return qa::topBattle(*main); }

    // The sounds started since the test began, in order.
    std::vector<engine::HeadlessAudioDevice::StartRecord> soundStarts() {
        const auto& starts = platform().audioDevice().starts();
        return {starts.begin() + static_cast<std::ptrdiff_t>(soundsBefore_), starts.end()};
    }
    // Their paths only.
    std::vector<std::string> soundPaths() {
        std::vector<std::string> paths;
        for (const auto& start : soundStarts()) paths.emplace_back(start.path);
        return paths;
    }

    engine::MemoryStorage storage;
    engine::CountingAdService ads;
    // The stage of the test, as Main builds it.
    std::unique_ptr<Main> main;

private:
    struct Shared {
        engine::HeadlessPlatform platform{stage::width, stage::height};
        engine::Engine engine{platform};
        std::unique_ptr<engine::AssetPack> bootstrap =
            engine::AssetLoader::loadNow(engine, SB_ASSET_DIR, "bootstrap");
        std::unique_ptr<engine::AssetPack> game = engine::AssetLoader::loadNow(engine, SB_ASSET_DIR, "game");
    };

    static std::vector<std::string> assetsUnder(const engine::Entity& root, bool hiddenToo) {
        std::vector<std::string> found;
        const auto visit = [&](const auto& self, const engine::Entity& entity) -> void {
            const engine::Sprite* sprite = engine::spriteOf(entity);
            if (sprite && !sprite->visible && !hiddenToo) return;
            if (sprite && !sprite->assetName().empty()) found.push_back(sprite->assetName());
            entity.forEachChild([&](const engine::Entity& child) { self(self, child); });
        };
        visit(visit, root);
        return found;
    }

    static Shared& shared() {
        static Shared instance;
        return instance;
    }

    std::size_t soundsBefore_ = 0;
    double startTime_ = 0;
};
