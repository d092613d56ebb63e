/*
 * Lays out the screen where tanks are unlocked and upgraded, with a panel per slot, a top line, a
 * gear button and a backdrop. The constructor creates the panels and connects their events,
 * onAdded() attaches them to the owner, and onBuyTank() swaps a slot's unlock panel for its
 * upgrade panel. This object keeps the panel entities, attached or not.
 */
#include "angar/angar.hpp"

#include <utility>
#include <vector>

#include "angar/panels/unlock_panel.hpp"
#include "angar/panels/upgrade_panel.hpp"
#include "angar/up_line_angar.hpp"
#include "battle/battle_screen.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/display/image_sprite.hpp"
#include "gui/button.hpp"
#include "model/game_model.hpp"
#include "shell/session.hpp"

namespace {

constexpr double kPanelsY = 324;
constexpr double kSlotX[] = {250, 570, 890};
constexpr double kBackgroundY = 130;
// The gear, in the top right corner, clear of the stands.
constexpr double kOptionsX = 1092;
constexpr double kOptionsY = 44;

// The caller's pointer owns the entity, so the returned reference is good only while that pointer
// keeps it.
template <class Panel, class... Args>
Panel& makePanel(std::unique_ptr<engine::Entity>& entity, double x, Args&&... args) {
    entity = std::make_unique<engine::Entity>();
    auto& panel = entity->add<Panel>(std::forward<Args>(args)...);
    panel.setXY(x, kPanelsY);
    return panel;
}

}  // namespace

Angar::Angar(BattleScreen& screen)
    : game(&screen), upLine_(std::make_unique<UpLineAngar>(screen.session().pack(), screen.model())) {
    upLine = upLine_.get();
    optionsEntity_ = std::make_unique<engine::Entity>();
    optionsButton = &optionsEntity_->add<Button>(screen.session().pack(), "gui/options/gear");
    optionsButton->setXY(kOptionsX, kOptionsY);
    optionsClick_ = optionsButton->eventClick.connect([this] { onClickOptions(); });
    Session& run = game->session();
    // Upgrade panels are made for locked tanks too, so a purchase only has to attach one.
    for (std::size_t slot = 0; slot < kSlots; ++slot)
        upgradePanels[slot] = &makePanel<UpgradePanel>(upgradeEntities_[slot], kSlotX[slot], run, slot);
    // Slot 0 gets no unlock panel; its null entity makes onAdded() pick the upgrade panel whatever
    // the open flag says.
    for (std::size_t slot = 1; slot < kSlots; ++slot) {
        unlockPanels[slot] =
            &makePanel<UnlockPanel>(unlockEntities_[slot], kSlotX[slot], run, static_cast<int>(slot));
        unlockListeners_[slot] = unlockPanels[slot]->eventUnlock.connect([this](int index) { onBuyTank(index); });
    }
}

Angar::~Angar() = default;

void Angar::onAdded() {
    // The owner takes the component over, while upLine still points at the same object.
    if (upLine_) owner()->addComponent(std::move(upLine_));

    // The backdrop is one picture and its mirror image side by side.
    background_ = std::make_unique<engine::Entity>();
    auto& left = background_->add<engine::ImageSprite>(game->session().pack().image("gui/angar/upgrade_main"));
    left.setXY(0, kBackgroundY);
    backgroundMirror_ = std::make_unique<engine::Entity>();
    auto& right =
        backgroundMirror_->add<engine::ImageSprite>(game->session().pack().image("gui/angar/upgrade_main"));
    right.setScaleXY(-1, 1);
    // Flipped, the picture extends left from its x: at a width of 600 it is placed at 1200 and
    // fills 600 to 1200. Its y is 0 because the parent already carries kBackgroundY.
    right.setXY(2 * left.naturalWidth(), 0);
    background_->addChild(*backgroundMirror_);
    owner()->addChild(*background_);

    // The open flags count at this moment only; a purchase later swaps its slot through onBuyTank.
    const GameModel& model = game->model();
    for (std::size_t slot = 0; slot < kSlots; ++slot)
        owner()->addChild(unlockEntities_[slot] && !model.tank(slot).isOpen ? *unlockEntities_[slot]
                                                                            : *upgradeEntities_[slot]);
    owner()->addChild(*optionsEntity_);
}

void Angar::onClickOptions() {
    optionsButton->onPointerOut();
    game->showOptions();
}

void Angar::onBuyTank(int index) {
    // Checked as an int, since the cast would turn -1 into a huge slot; 0 is refused because it
    // has no unlock entity to detach.
    if (index < 1 || index >= static_cast<int>(kSlots)) return;
    const auto slot = static_cast<std::size_t>(index);
    // Detached but not destroyed, as this runs inside that panel's own eventUnlock.
    unlockEntities_[slot]->detach();
    owner()->addChild(*upgradeEntities_[slot]);
    game->addHero(slot);
}
