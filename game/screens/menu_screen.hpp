#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/asset_pack.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "shell/screen.hpp"

class Button;
class OptionsWindow;
class Session;

// The title screen: the logo and the play, more and sound buttons pop in while the music fades in.
class MenuScreen : public Screen {
public:
    SB_COMPONENT_NAME(MenuScreen)
    explicit MenuScreen(Session& run) : run_(run) {}

    // Builds everything on its scene entity, before the slide begins.
    void onAdded() override;
    // The switch of the options window turns the sound too: the title's button follows it.
    void onUpdate(double dt) override;

    void showLogo();
    void showPlayButton();
    void showMoreButton();
    void showSoundButtons();

    void onClickPlay();
    void onClickMore();
    void onClickSound();
    void onClickMute();

    // The title music; it loops for the rest of the run.
    engine::Playback* music = nullptr;
    // The MORE button's window, attached to the screen only while shown.
    OptionsWindow* options = nullptr;

private:
    // A button entity at its place, hidden at scale 0 until it pops in, answering with `handler`.
    Button& makeButton(std::unique_ptr<engine::Entity>& entity, std::string_view path, double x, double y,
                       void (MenuScreen::*handler)(), engine::Connection& click);

    Session& run_;
    std::unique_ptr<engine::Entity> backRight_;
    std::unique_ptr<engine::Entity> logo_;
    std::unique_ptr<engine::Entity> playEntity_;
    std::unique_ptr<engine::Entity> moreEntity_;
    std::unique_ptr<engine::Entity> muteEntity_;
    std::unique_ptr<engine::Entity> soundEntity_;
    std::unique_ptr<engine::Entity> optionsEntity_;
    Button* playButton_ = nullptr;
    Button* moreButton_ = nullptr;
    Button* muteButton_ = nullptr;
    Button* soundButton_ = nullptr;
    engine::Connection playClick_;
    engine::Connection moreClick_;
    engine::Connection muteClick_;
    engine::Connection soundClick_;
    // Its own page, let go when the battle has replaced it.
    engine::PageHold pages_;
};
