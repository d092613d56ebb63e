#include "screens/preloader_screen.hpp"

#include "engine/display/image_sprite.hpp"
#include "engine/runtime/engine.hpp"
#include "gui/button.hpp"
#include "gui/progress_bar.hpp"
#include "screens/menu_screen.hpp"
#include "screens/pop_in.hpp"
#include "shell/screen_change.hpp"
#include "shell/session.hpp"
#include "shell/stage.hpp"

namespace {

constexpr double kCentreX = stage::width / 2.0;

// The game pack's pages that stay once loaded: what the title and the battle it leads to draw, and the rank
// windows' small page. The rest come when their windows or the hangar show.
bool isDrawnFirst(std::string_view group) {
    for (const std::string_view drawn : {"title", "backs", "battle", "big_explosion", "skills", "ranks"})
        if (group == drawn) return true;
    return false;
}

}  // namespace

PreloaderScreen::PreloaderScreen(Session& run, const engine::AssetPack& bootstrapPack,
                                 const std::string& assetRoot)
    : run_(run), bootstrapPack_(bootstrapPack), bootstrapPages_(bootstrapPack.hold({"bootstrap"})) {
    // Under everything, before and after the load; presses go through it to the stage as on black.
    back_ = std::make_unique<engine::Entity>();
    back_->add<engine::ImageSprite>(bootstrapPack.image("loading_back")).pointerEnabled = false;

    text_ = std::make_unique<engine::Entity>();
    auto& text = text_->add<engine::ImageSprite>(bootstrapPack.image("loading_text"));
    text.setAnchor(text.naturalWidth() / 2, 0).setXY(kCentreX, 140);

    bar_ = std::make_unique<engine::Entity>();
    bar_->add<ProgressBar>(std::make_unique<engine::ImageSprite>(bootstrapPack.image("bar_back")),
                           std::make_unique<engine::ImageSprite>(bootstrapPack.image("bar_front")), kCentreX, 320,
                           progress);

    tank_ = std::make_unique<engine::Entity>();
    tank_->add<engine::ImageSprite>(bootstrapPack.image("hero_1")).centerAnchor().setXY(kCentreX, 450);

    loader_ = engine::AssetLoader::start(
        run.engine, assetRoot, "game",
        {[this](std::uint64_t loaded, std::uint64_t total) { onProgress(loaded, total); },
         [this](std::unique_ptr<engine::AssetPack> pack) { onLoad(std::move(pack)); }},
        isDrawnFirst);
}

void PreloaderScreen::onAdded() {
    owner()->addChild(*back_);
    owner()->addChild(*text_);
    owner()->addChild(*bar_);
    owner()->addChild(*tank_);
}

// With 300 of 1200 loaded this gives 0.25; without the casts, integer division would give 0 until
// the very end.
void PreloaderScreen::onProgress(std::uint64_t loaded, std::uint64_t total) {
    // An empty pack has nothing left to load.
    progress = total > 0 ? static_cast<double>(loaded) / static_cast<double>(total) : 1.0;
}

void PreloaderScreen::onLoad(std::unique_ptr<engine::AssetPack> pack) {
    run_.setPack(std::move(pack));

    text_->detach();
    bar_->detach();
    tank_->detach();

    playButton_ = std::make_unique<engine::Entity>();
    auto& button = playButton_->add<Button>(run_.pack(), "main_screen/play_button");
    button.setXY(kCentreX, stage::height / 2.0);
    playClick_ = button.eventClick.connect([this] { onClickPlay(); });
    owner()->addChild(*playButton_);
    popIn(button.normalSprite);
}

void PreloaderScreen::onClickPlay() {
    // The screen stays pressable while it slides out; a second press must not start a second title.
    playClick_.disconnect();
    bootstrapPack_.sound("empty").play();
    changeScreen(run_, std::make_unique<MenuScreen>(run_));
}
