#include "shell/main_app.hpp"

#include <algorithm>

#include "engine/display/fill_sprite.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "screens/preloader_screen.hpp"
#include "shell/art_set.hpp"
#include "shell/autosave.hpp"
#include "shell/away_play.hpp"
#include "shell/screen_change.hpp"
#include "shell/session.hpp"
#include "shell/sound_switch.hpp"
#include "shell/stage.hpp"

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
    ads = std::make_unique<engine::CountingAdService>();
    bootstrapLoader_ = engine::AssetLoader::start(
        engine, assetRoot, "bootstrap",
        {nullptr, [this](std::unique_ptr<engine::AssetPack> pack) { onSuccess(std::move(pack)); }});
}

Main::Main(engine::Engine& engine, engine::Storage& runStore, engine::AdService* adService) : engine_(engine) {
    buildStage(runStore, adService);
    onResize();
}

void Main::onSuccess(std::unique_ptr<engine::AssetPack> loadedBootstrapPack) {
    bootstrapPack = std::move(loadedBootstrapPack);
    buildStage(*store, ads.get());
    session->director.unwindToScene(
        makeScreenScene(std::make_unique<PreloaderScreen>(*session, *bootstrapPack, assetRoot)));
    resized_ = engine_.resized.connect([this](int, int) { onResize(); });
    onResize();
}

void Main::buildStage(engine::Storage& runStore, engine::AdService* adService) {
    container = std::make_unique<engine::Entity>();
    container->add<engine::FillSprite>(kBackdropColor, stage::width, stage::height);
    engine_.root().addChild(*container);
    session = std::make_unique<Session>(engine_, container->add<engine::Director>(engine_), events, *settings,
                                        openAsideStore, runStore, adService);
    // The sound switch as the player left it; the title shows the mute button then.
    session->isOnSound = settings->getBool(kSoundSetting).value_or(true);
    if (!session->isOnSound) engine_.audio().masterVolume = 0;
    container->add<Autosave>(*session);
    session->model.setWallClock([&engine = engine_] { return engine.wallClockMs(); });
    awayPlay = &container->add<AwayPlay>(*session);
}

void Main::onResize() {
    const int windowWidth = engine_.windowWidth();
    const int windowHeight = engine_.windowHeight();
    // Never enlarged beyond the art's own resolution in points: on a screen of three pixels to a point (a
    // phone) the stage still fills the screen, as it does on a desktop window of one; the HD set fills a window
    // of up to twice the stage.
    const double scale = std::min({static_cast<double>(windowWidth) / stage::width,
                                   static_cast<double>(windowHeight) / stage::height,
                                   art_set::largestScale(artScale, engine_.platform().pixelsPerPoint())});
    auto& letterbox = *container->get<engine::Sprite>();
    letterbox.setScale(scale);
    letterbox.setXY((windowWidth - stage::width * scale) / 2, (windowHeight - stage::height * scale) / 2);
    letterbox.scissor = engine::Rect{0, 0, stage::width, stage::height};
}

Main::~Main() {
    resized_.disconnect();
    bootstrapLoader_.reset();
    // Screens first: they hold sprites of the packs and may point into the game state.
    engine_.graveyard().flush();
    container.reset();
    engine_.graveyard().flush();
    session.reset();
    bootstrapPack.reset();
    ads.reset();
    store.reset();
    settings.reset();
}
