#include "shell/main_app.hpp"

#include <algorithm>

#include "engine/display/fill_sprite.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "screens/game_screen.hpp"
#include "screens/preloader_screen.hpp"
#include "shell/art_set.hpp"
#include "shell/autosave.hpp"
#include "shell/g.hpp"
#include "shell/screen_change.hpp"
#include "shell/sound_switch.hpp"

namespace {

constexpr std::uint32_t kBackdropColor = 0x000000;

}  // namespace

Main::Main(engine::Engine& engine, std::unique_ptr<engine::Storage> runStore, std::string root, int art)
    : artScale(art != 0 ? art
                        : art_set::choose(engine.windowWidth(), engine.windowHeight(),
                                          engine.platform().pixelsPerPoint())),
      assetRoot(art_set::root(root, artScale)),
      store(std::move(runStore)),
      engine_(engine) {
    instance = this;
    ads = std::make_unique<engine::CountingAdService>();
    G::ads = ads.get();
    bootstrapLoader_ = engine::AssetLoader::start(
        engine, assetRoot, "bootstrap",
        {nullptr, [this](std::unique_ptr<engine::AssetPack> pack) { onSuccess(std::move(pack)); }});
}

Main::Main(engine::Engine& engine, engine::Storage& runStore, engine::AdService* adService) : engine_(engine) {
    instance = this;
    G::ads = adService;
    buildStage(runStore, adService);
    onResize();
}

void Main::onSuccess(std::unique_ptr<engine::AssetPack> loadedBootstrapPack) {
    bootstrapPack = std::move(loadedBootstrapPack);
    buildStage(*store, ads.get());
    G::director->unwindToScene(makeScreenScene(std::make_unique<PreloaderScreen>(*bootstrapPack, assetRoot)));
    resized_ = engine_.resized.connect([this](int, int) { onResize(); });
    onResize();
}

void Main::buildStage(engine::Storage& runStore, engine::AdService* adService) {
    container = std::make_unique<engine::Entity>();
    container->add<engine::FillSprite>(kBackdropColor, G::width, G::height);
    engine_.root().addChild(*container);
    G::init(runStore, adService);
    G::settings = settings.get();
    G::openAsideStore = openAsideStore;
    // The sound switch as the player left it; the title shows the mute button then.
    G::isOnSound = settings->getBool(kSoundSetting).value_or(true);
    if (!G::isOnSound) engine_.audio().masterVolume = 0;
    G::director = &container->add<engine::Director>();
    container->add<Autosave>();
}

void Main::onResize() {
    const int windowWidth = engine_.windowWidth();
    const int windowHeight = engine_.windowHeight();
    // Never enlarged beyond the art's own resolution in points: on a screen of three pixels to a point (a
    // phone) the stage still fills the screen, as it does on a desktop window of one; the HD set fills a window
    // of up to twice the stage.
    const double scale =
        std::min({static_cast<double>(windowWidth) / G::width, static_cast<double>(windowHeight) / G::height,
                  art_set::largestScale(artScale, engine_.platform().pixelsPerPoint())});
    auto& stage = *container->get<engine::Sprite>();
    stage.setScale(scale);
    stage.setXY((windowWidth - G::width * scale) / 2, (windowHeight - G::height * scale) / 2);
    stage.scissor = engine::Rect{0, 0, G::width, G::height};
}

Main::~Main() {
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
    settings.reset();
    if (instance == this) instance = nullptr;
}
