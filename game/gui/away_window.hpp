#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_pack.hpp"
#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/text_sprite.hpp"
#include "shell/away_result.hpp"

class Session;
class TextButton;

// "While you were away": what the time away gave (its length and whether it was capped, the coins, the areas,
// the enemies destroyed) and OK, over a dimming that takes every press. The battle goes on beneath it.
class AwayWindow : public engine::ComponentKindOf<AwayWindow> {
public:
    SB_COMPONENT_NAME(AwayWindow)

    AwayWindow(Session& session, const AwayResult& result);
    void onAdded() override;

    void onClickOk();

    // The four lines, in the window's order.
    std::vector<engine::TextSprite*> lines;
    TextButton* okButton = nullptr;

    // "7 h 05 min", "12 min", "45 s".
    static std::string durationText(double seconds);
    static std::vector<std::string> lineTexts(const AwayResult& result);

private:
    Session& session_;
    // Its page (the options window's) while it shows.
    engine::PageHold pages_;
    AwayResult result_;
    std::unique_ptr<engine::Entity> dimming_;
    std::unique_ptr<engine::Entity> image_;
    std::vector<std::unique_ptr<engine::Entity>> pieces_;
    engine::Connection click_;
};
