#include "shell/main_app.hpp"

#include <algorithm>

#include "engine/display/fill_sprite.hpp"
#include "engine/platform/engine.hpp"
#include "engine/scene/director.hpp"
#include "engine/storage/open_storage.hpp"
#include "screens/game_screen.hpp"
#include "screens/preloader_screen.hpp"
#include "shell/g.hpp"
#include "shell/screen_change.hpp"

namespace {

constexpr std::uint32_t kBackdropColor = 0x000000;

}  // namespace

void Main::main(engine::Engine& engine, const std::string& storePath) {
    engine_ = &engine;
    store = engine::openStorage(storePath);
    ads = std::make_unique<engine::CountingAdService>();
    G::ads = ads.get();
    bootstrapLoader_ = engine::AssetLoader::start(
        engine, engine::findAssetRoot(SB_ASSET_DIR), "bootstrap",
        {nullptr, [](std::unique_ptr<engine::AssetPack> pack) { onSuccess(std::move(pack)); }});
}

void Main::onSuccess(std::unique_ptr<engine::AssetPack> loadedBootstrapPack) {
    bootstrapPack = std::move(loadedBootstrapPack);
    buildStage(*engine_, *store);
    G::director->unwindToScene(makeScreenScene(std::make_unique<PreloaderScreen>(*bootstrapPack)));
    resized_ = engine_->resized.connect([](int, int) { onResize(); });
    onResize();
}

void Main::buildStage(engine::Engine& engine, engine::Storage& runStore) {
    engine_ = &engine;
    container = std::make_unique<engine::Entity>();
    container->add<engine::FillSprite>(kBackdropColor, G::width, G::height);
    engine.root().addChild(*container);
    G::init(runStore);
    G::director = &container->add<engine::Director>();
}

void Main::onResize() {
    const int windowWidth = engine_->windowWidth();
    const int windowHeight = engine_->windowHeight();
    const double scale = std::min({static_cast<double>(windowWidth) / G::width,
                                   static_cast<double>(windowHeight) / G::height, 1.0});
    auto& stage = *container->get<engine::Sprite>();
    stage.setScale(scale);
    stage.setXY((windowWidth - G::width * scale) / 2, (windowHeight - G::height * scale) / 2);
    stage.scissor = engine::Rect{0, 0, G::width, G::height};
}

void Main::shutdown() {
    resized_.disconnect();
    bootstrapLoader_.reset();
    // Screens first: they hold sprites of the packs and may point into the game state.
    engine::flushDeferred();
    container.reset();
    engine::flushDeferred();
    GameScreen::instance = nullptr;
    G::reset();
    gamePack.reset();
    bootstrapPack.reset();
    ads.reset();
    store.reset();
    engine_ = nullptr;
}
