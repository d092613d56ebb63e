/*
 * Builds the title's picture, logo, buttons and options window in one pass, then lets a timed
 * script and the buttons' click signals drive the rest. The logo and buttons start at scale 0, and
 * the script reveals them in turn. The sound state lives in the session; the sound button's place
 * on or off the tree mirrors it, changed at once by the two click handlers and compared with the
 * session on each update. Pressing play hands the session to a new battle screen.
 */
#include "screens/menu_screen.hpp"

#include "engine/anim/script.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/runtime/engine.hpp"
#include "gui/button.hpp"
#include "gui/options_window.hpp"
#include "screens/game_screen.hpp"
#include "screens/pop_in.hpp"
#include "shell/screen_change.hpp"
#include "shell/session.hpp"
#include "shell/sound_switch.hpp"
#include "shell/stage.hpp"

namespace {

constexpr double kButtonsY = 550;
constexpr double kMusicVolume = 0.4;
constexpr double kMusicFadeSeconds = 0.5;
constexpr double kSoundFadeSeconds = 0.3;

}  // namespace

void MenuScreen::onAdded() {
    pages_ = run_.pack().hold({"title"});
    const auto& back = owner()->add<engine::ImageSprite>(run_.pack().image("main_screen/main_back_left"));
    backRight_ = std::make_unique<engine::Entity>();
    // The right half starts where the left one ends, at the left picture's own width.
    backRight_->add<engine::ImageSprite>(run_.pack().image("main_screen/main_back_right"))
        .setXY(back.naturalWidth(), 0);
    owner()->addChild(*backRight_);

    logo_ = std::make_unique<engine::Entity>();
    logo_->add<engine::ImageSprite>(run_.pack().image("main_screen/tank"))
        .centerAnchor()
        .setXY(stage::width / 2.0, 160)
        .setScale(0);
    owner()->addChild(*logo_);

    playButton_ = &makeButton(playEntity_, "main_screen/play_button", stage::width / 2.0, kButtonsY,
                              &MenuScreen::onClickPlay, playClick_);
    moreButton_ =
        &makeButton(moreEntity_, "main_screen/more_button", 190, kButtonsY, &MenuScreen::onClickMore, moreClick_);
    // The sound button lies on the mute button, so only one of the two shows.
    muteButton_ =
        &makeButton(muteEntity_, "main_screen/mute_sound", 1020, kButtonsY, &MenuScreen::onClickMute, muteClick_);
    // Added after the mute button, so that it covers it.
    soundButton_ = &makeButton(soundEntity_, "main_screen/sound_button", 1020, kButtonsY,
                               &MenuScreen::onClickSound, soundClick_);
    // Sound switched off in an earlier run shows the mute button.
    if (!run_.isOnSound) soundEntity_->detach();

    optionsEntity_ = std::make_unique<engine::Entity>();
    options = &optionsEntity_->add<OptionsWindow>(run_);

    // Runs from the first frame of the slide that brings this screen in.
    owner()->add<engine::Script>().run(engine::sequence(
        engine::delay(0.6), engine::call([this] { showLogo(); }), engine::delay(0.6),
        engine::call([this] { showPlayButton(); }), engine::delay(0.2), engine::call([this] { showMoreButton(); }),
        engine::delay(0.2), engine::call([this] { showSoundButtons(); })));

    music = &run_.pack().sound("sounds/defence_line").loop(0);
    music->volume.animateTo(kMusicVolume, kMusicFadeSeconds);
}

Button& MenuScreen::makeButton(std::unique_ptr<engine::Entity>& entity, std::string_view path, double x, double y,
                               void (MenuScreen::*handler)(), engine::Connection& click) {
    entity = std::make_unique<engine::Entity>();
    auto& button = entity->add<Button>(run_.pack(), path);
    button.setXY(x, y);
    button.normalSprite.setScale(0);
    // The connection goes into the caller's own member, so that one button can be unhooked alone,
    // as onClickPlay does.
    click = button.eventClick.connect([this, handler] { (this->*handler)(); });
    owner()->addChild(*entity);
    return button;
}

// Comes 0.6 s into the script; the play button follows at 1.2 s, the more button at 1.4 s and the
// sound buttons at 1.6 s.
void MenuScreen::showLogo() { popIn(*logo_->get<engine::Sprite>()); }

void MenuScreen::showPlayButton() { popIn(playButton_->normalSprite); }

void MenuScreen::showMoreButton() { popIn(moreButton_->normalSprite); }

void MenuScreen::showSoundButtons() {
    // Both are scaled up even when the sound button is off the tree; otherwise it would still be
    // at scale 0 when sound is switched back on.
    popIn(soundButton_->normalSprite);
    popIn(muteButton_->normalSprite);
}

void MenuScreen::onClickPlay() {
    // Pressable while it slides out too; one battle screen is enough.
    playClick_.disconnect();
    changeScreen(run_, std::make_unique<GameScreen>(run_));
}

void MenuScreen::onUpdate(double /*dt*/) {
    // Being attached is the only record of which button shows, so the tree is touched only when it
    // disagrees with the session.
    const bool shown = soundEntity_->parent() != nullptr;
    if (run_.isOnSound && !shown) {
        owner()->addChild(*soundEntity_);
        // Under the window that turned it.
        if (options->isOpen()) owner()->addChild(*optionsEntity_);
    } else if (!run_.isOnSound && shown) {
        soundEntity_->detach();
        soundButton_->onPointerOut();
    }
}

void MenuScreen::onClickMore() {
    moreButton_->onPointerOut();
    options->open(*owner());
}

void MenuScreen::onClickSound() {
    soundEntity_->detach();
    // Off the tree it hears no pointer-out, and it would come back still grown.
    soundButton_->onPointerOut();
    switchSound(run_, false, kSoundFadeSeconds);
}

void MenuScreen::onClickMute() {
    // The mute button stays attached underneath; covering it is enough to swap the two.
    owner()->addChild(*soundEntity_);
    switchSound(run_, true, kSoundFadeSeconds);
}
