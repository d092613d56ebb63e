/*
 * Builds the battle's control strip and turns its clicks into calls on the battle screen, the
 * skills and the sound switch. The constructor makes every part and connects the buttons, and
 * onAdded hangs the parts that show at the start under the strip's back image. After that,
 * onUpdate shows or hides the sound and rank buttons to match the session and the model, while the
 * garage and back buttons change places in their click handlers. Parts out of the tree stay owned
 * by the panel, so they can be added again.
 */
#include "gui/main_panel.hpp"

#include <string_view>

#include "angar/angar.hpp"
#include "battle/battle_screen.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/runtime/engine.hpp"
#include "gui/button.hpp"
#include "gui/money_win.hpp"
#include "gui/skill_button.hpp"
#include "model/game_model.hpp"
#include "shell/session.hpp"
#include "shell/sound_switch.hpp"
#include "shell/stage.hpp"
#include "units/skills/skill_switch.hpp"

namespace {

struct SkillSpec {
    int id;
    std::string_view image;
    std::string_view imageNotReady;
    double coolDown;
    engine::Point at;
    // The panel's member that receives the finished button, so that one loop can fill three
    // differently named fields.
    SkillButton* MainPanel::*field;
};

// The row order must match `skillEntities` in the constructor, which pairs the two by index.
constexpr SkillSpec kSkills[] = {
    {1, "gui/skill_3", "gui/skill_black_3", 15, {418, 79}, &MainPanel::repairSkillBtn},
    {2, "gui/skill_2", "gui/skill_black_2", 30, {568, 79}, &MainPanel::protectSkillBtn},
    {3, "gui/skill_1", "gui/skill_black_1", 50, {718, 79}, &MainPanel::rocketsSkillBtn},
};

constexpr engine::Point kGarageAt{42, 84};
constexpr engine::Point kRankAt{916, 80};
constexpr engine::Point kAttentionAt{155, -28};
// The attention mark rises to full in 0.3 s and fades back in the next 0.3 s.
constexpr double kAttentionPeriod = 0.6;
constexpr engine::Point kMoneyAt{220, 80};
constexpr engine::Point kSoundAt{1094, 84};
constexpr double kSoundFadeSeconds = 0.5;

// `entity` takes ownership of the new entity, and the returned button lives only as long as that
// entity does.
Button& makeButton(const engine::AssetPack& pack, std::unique_ptr<engine::Entity>& entity, std::string_view image,
                   engine::Point at) {
    entity = std::make_unique<engine::Entity>();
    auto& button = entity->add<Button>(pack, image);
    button.setXY(at.x, at.y);
    return button;
}

}  // namespace

// `back` refers to a sprite inside `backEntity`, so `backEntity` has to be declared, and therefore
// built, before it.
MainPanel::MainPanel(double x, double y, BattleScreen& screen)
    : game(&screen),
      backEntity(std::make_unique<engine::Entity>()),
      back(backEntity->add<engine::ImageSprite>(screen.session().pack().image("gui/main_1"))) {
    Session& run = screen.session();
    const engine::AssetPack& pack = run.pack();
    back.setXY(x, y);

    // The right half of the strip is the left half mirrored, spanning leftwards from the stage's right edge.
    mirrorEntity_ = std::make_unique<engine::Entity>();
    // With a scale of -1 a point at x in the image lands at stage::width - x, which is why the
    // sprite is placed at the right edge and not at the middle.
    mirrorEntity_->add<engine::ImageSprite>(pack.image("gui/main_1")).setScaleXY(-1, 1).setXY(stage::width, 0);

    std::unique_ptr<engine::Entity>* skillEntities[] = {&repairEntity_, &protectEntity_, &rocketsEntity_};
    for (std::size_t i = 0; i < std::size(kSkills); ++i) {
        const SkillSpec& spec = kSkills[i];
        *skillEntities[i] = std::make_unique<engine::Entity>();
        auto& skill =
            (*skillEntities[i])->add<SkillButton>(spec.id, spec.image, spec.imageNotReady, spec.coolDown, screen);
        skill.setXY(spec.at.x, spec.at.y);
        // Writes through the row's member pointer: the first row sets `repairSkillBtn`, the second
        // `protectSkillBtn` and the third `rocketsSkillBtn`.
        this->*spec.field = &skill;
        clicks_.push_back(skill.eventClick.connect([this](int id) { onClickSkillButton(id); }));
    }

    garageBtn = &makeButton(pack, garageButtonEntity, "gui/button_angar", kGarageAt);
    // The mirroring is set as the button's rest scale, so the hover growth and the return from it
    // keep the image flipped.
    garageBtn->setScaleXY(-1, 1);
    // Shares its place with the garage button; the click handlers keep one of the two in the tree
    // at a time.
    backBtn = &makeButton(pack, backButtonEntity, "gui/button_back", kGarageAt);
    backBtn->setScaleXY(-1, 1);
    rankButton = &makeButton(pack, rankEntity_, "gui/rank/new_rank", kRankAt);
    muteButton = &makeButton(pack, muteEntity_, "gui/button_mute", kSoundAt);
    soundButton = &makeButton(pack, soundEntity_, "gui/button_sound", kSoundAt);
    clicks_.push_back(garageBtn->eventClick.connect([this] { onClickGarage(); }));
    clicks_.push_back(backBtn->eventClick.connect([this] { onClickBack(); }));
    clicks_.push_back(rankButton->eventClick.connect([this] { onClickNewRank(); }));
    clicks_.push_back(muteButton->eventClick.connect([this] { onClickMuteButton(); }));
    clicks_.push_back(soundButton->eventClick.connect([this] { onClickSoundButton(); }));

    attentionEntity_ = std::make_unique<engine::Entity>();
    attention = &attentionEntity_->add<engine::ImageSprite>(pack.image("gui/attention"));
    attention->setXY(kAttentionAt.x, kAttentionAt.y);
    // The mark must not take presses meant for the button beneath it.
    attention->pointerEnabled = false;
    attention->alpha.pulse(0, 1, kAttentionPeriod);

    moneyEntity_ = std::make_unique<engine::Entity>();
    moneyWindow = &moneyEntity_->add<MoneyWin>(pack, run.model);
    moneyWindow->setXY(kMoneyAt.x, kMoneyAt.y);

    // Built with the panel but not added to the strip; the battle screen is handed it in
    // onClickGarage and again in onClickBack.
    angarEntity = std::make_unique<engine::Entity>();
    angarEntity->add<Angar>(screen);
}

MainPanel::~MainPanel() = default;

void MainPanel::onAdded() {
    owner()->addChild(*backEntity);
    // The back button is left out, as it belongs to the hangar view. The sound button comes after
    // the mute button so that it lies on top.
    for (engine::Entity* part :
         {mirrorEntity_.get(), repairEntity_.get(), rocketsEntity_.get(), protectEntity_.get(), rankEntity_.get(),
          garageButtonEntity.get(), muteEntity_.get(), soundEntity_.get(), moneyEntity_.get()}) {
        backEntity->addChild(*part);
    }
    // Hung on the rank button's entity, so the mark comes and goes with that button and its
    // position is relative to it.
    rankEntity_->addChild(*attentionEntity_);
}

void MainPanel::onUpdate(double /*dt*/) {
    // The sound button lies on the mute button and hides it while the sound is on.
    if (game->session().isOnSound) {
        // This runs every frame, so addChild has to accept an entity that is already a child, and
        // detach one that is already out.
        backEntity->addChild(*soundEntity_);
    } else {
        soundEntity_->detach();
    }
    if (isShowRankButton()) {
        backEntity->addChild(*rankEntity_);
    } else {
        rankEntity_->detach();
    }
}

// Asked every frame by onUpdate, so the button follows the model without being told when an offer
// begins or ends.
bool MainPanel::isShowRankButton() const { return game->model().isPromotionOffered(); }

void MainPanel::onClickSoundButton() {
    soundEntity_->detach();
    // Out of the tree it hears no pointer-out, and it would come back still grown.
    soundButton->onPointerOut();
    switchSound(game->session(), false, kSoundFadeSeconds);
}

void MainPanel::onClickMuteButton() {
    // Shown at once over the mute button, without waiting for the next onUpdate.
    backEntity->addChild(*soundEntity_);
    switchSound(game->session(), true, kSoundFadeSeconds);
}

void MainPanel::onClickSkillButton(int id) { switchOnSkill(*game, id); }

void MainPanel::onClickNewRank() { game->showYesNoRanksPop(); }

void MainPanel::onClickGarage() {
    // A repeated click changes nothing, so the hangar is not shown twice and the event goes out
    // once per visit.
    if (isGarage) return;
    isGarage = true;
    game->showHangar(*angarEntity);
    garageButtonEntity->detach();
    // The button has just left the tree, as the sound button does when clicked, so its hover
    // growth is undone by hand.
    garageBtn->onPointerOut();
    backEntity->addChild(*backButtonEntity);
    // Sent last, so that listeners find the hangar shown and the back button in place.
    game->session().events.eventEnterAngar.emit();
}

// Undoes onClickGarage step by step in the same order, and does nothing unless the hangar is open.
void MainPanel::onClickBack() {
    if (!isGarage) return;
    isGarage = false;
    game->showBattle(*angarEntity);
    backButtonEntity->detach();
    backBtn->onPointerOut();
    backEntity->addChild(*garageButtonEntity);
    game->session().events.eventBackToGame.emit();
}
