#pragma once

#include <memory>
#include <string_view>

#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/fill_sprite.hpp"
#include "engine/display/image_sprite.hpp"
#include "tutorial/guide_step.hpp"

// A step that dims the stage and waits for a press to continue. Its fill covers the whole stage and takes
// every press while the step is attached, whatever its alpha, so nothing beneath can be pressed meanwhile;
// only once the prompt shows does a press on it count.
class ContinueStep : public GuideStep {
public:
    engine::FillSprite* fill = nullptr;
    engine::ImageSprite* contin = nullptr;

    void onAdded() override;

protected:
    // The fill's fade as the step leaves, in seconds from the press that completed it.
    struct FillFade {
        double after;
        double seconds;
    };

    ContinueStep(TutorialHost& tutorialManager, std::string_view textPath, const Hide& hide,
                 const FillFade& fillFade);

private:
    void showPrompt();
    void onPressFill();

    Hide hide_;
    FillFade fillFade_;
    std::unique_ptr<engine::Entity> fillEntity_;
    std::unique_ptr<engine::Entity> continEntity_;
    engine::Connection press_;
};
