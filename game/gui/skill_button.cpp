/*
 * Stacks two images for one skill: the unready one, carrying a lock or a timer, and over it a
 * Button that joins the tree only once the tank is open and delay has run out. onUpdate works this
 * out from the tank's data and delay. A press goes from btn through onClickButton to eventClick,
 * then restarts delay and takes the button away.
 */
#include "gui/skill_button.hpp"

#include <string>

#include "battle/battle_screen.hpp"
#include "engine/assets/asset_pack.hpp"
#include "gui/button.hpp"
#include "model/game_model.hpp"
#include "shell/session.hpp"
#include "tools/time_formatter.hpp"

namespace {

constexpr double kTimerY = 44;
// Shown until the first frame.
constexpr std::string_view kFirstTime = "12:09";

}  // namespace

SkillButton::SkillButton(int skillId, std::string_view image, std::string_view imageNotReady, double coolDown,
                         BattleScreen& screen)
    : pack_(screen.session().pack()),
      deactiveEntity_(std::make_unique<engine::Entity>()),
      lockEntity_(std::make_unique<engine::Entity>()),
      timerEntity_(std::make_unique<engine::Entity>()),
      id(skillId),
      timeSkill(coolDown),
      game(&screen),
      deactiveBtn(deactiveEntity_->add<engine::ImageSprite>(pack_.image(imageNotReady))),
      btnEntity(std::make_unique<engine::Entity>()),
      lockImage(lockEntity_->add<engine::ImageSprite>(pack_.image("gui/skill_lock"))),
      timerText(timerEntity_->add<engine::TextSprite>(pack_.font("fonts/time_font"), std::string(kFirstTime),
                                                      engine::TextAlign::Center)) {
    deactiveBtn.centerAnchor();
    btn = &btnEntity->add<Button>(pack_, image);
    click_ = btn->eventClick.connect([this] { onClickButton(); });
    lockImage.centerAnchor();
    // Children are placed in the image's own space, where half its natural size is its middle.
    lockImage.setXY(deactiveBtn.naturalWidth() / 2, deactiveBtn.naturalHeight() / 2);
    timerText.setXY(deactiveBtn.naturalWidth() / 2, kTimerY);
}

void SkillButton::setXY(double x, double y) {
    deactiveBtn.setXY(x, y);
    btn->setXY(x, y);
}

const TankData& SkillButton::tank() const { return game->model().tank(static_cast<std::size_t>(id - 1)); }

void SkillButton::onAdded() {
    owner()->addChild(*deactiveEntity_);
    deactiveEntity_->addChild(*lockEntity_);
}

void SkillButton::onUpdate(double dt) {
    updateLockImage();
    const TankData& skillTank = tank();
    // The cool-down runs only while the battle runs and the tank is able to fight.
    if (!game->isHangarShown() && skillTank.currentHealth > 0) delay -= dt;
    if (delay <= 0 && skillTank.isOpen) owner()->addChild(*btnEntity);
    // The fraction is cut off, so 12.9 shows as 12. shownSeconds_ starts empty, which equals no
    // number, so the first frame writes the text whatever delay is.
    const int seconds = static_cast<int>(delay);
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    timerText.setText(TimeFormatter::minutesFormat(seconds));
}

void SkillButton::updateLockImage() {
    if (tank().isOpen) {
        lockEntity_->detach();
        deactiveEntity_->addChild(*timerEntity_);
    } else {
        deactiveEntity_->addChild(*lockEntity_);
    }
}

void SkillButton::onClickButton() {
    // onUpdate adds the button without asking about the hangar or the tank's health, so it can be
    // on screen when a press must do nothing.
    if (game->isHangarShown() || tank().currentHealth <= 0) return;
    eventClick.emit(id);
    // Without this the next onUpdate would find delay still at 0 or less and put the button
    // straight back.
    delay = timeSkill;
    btnEntity->detach();
    // Out of the tree it hears no pointer-out, and it would come back still grown.
    btn->onPointerOut();
}
