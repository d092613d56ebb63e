/*
 * Drives the three upgrade rows of one tank from a single table, kRows, which gives each row its
 * places, its stat, its value field and its click method. The constructor builds the coins,
 * buttons and "MAXIMUM" texts, and onAdded attaches the rows and creates the labels and values.
 * From then on onUpdate compares each row with the model every frame, so prices and buttons follow
 * the money without any notification. A click goes through upgrade(), which changes the model and
 * rewrites that row's value.
 */
#include "angar/panels/upgrade_panel.hpp"

#include <string>
#include <string_view>

#include "engine/assets/asset_pack.hpp"
#include "gui/text_button.hpp"
#include "model/game_model.hpp"
#include "shell/session.hpp"
#include "tools/big_number.hpp"

namespace {

// The two member pointers let one loop serve all rows: value names the panel field that holds the
// row's text, onPress the method its button calls.
struct Row {
    std::string_view label;
    engine::Point labelAt;
    engine::Point valueAt;
    engine::Point coinAt;
    engine::Point buttonsAt;
    engine::Point maximumAt;
    GameModel::Stat stat;
    engine::TextSprite* UpgradePanel::*value;
    void (UpgradePanel::*onPress)();
};

// clang-format off
constexpr Row kRows[] = {
    {"DMG", {124, 10}, {220, 10}, {105, 56}, {224, 82}, {200, 60},
     GameModel::Stat::Damage, &UpgradePanel::damage, &UpgradePanel::clickUpDamage},
    {"CRT", {120, 115}, {220, 115}, {105, 160}, {224, 186}, {200, 165},
     GameModel::Stat::Crit, &UpgradePanel::crit, &UpgradePanel::clickUpCrit},
    {"HP", {116, 220}, {220, 220}, {105, 264}, {224, 288}, {200, 267},
     GameModel::Stat::Health, &UpgradePanel::health, &UpgradePanel::clickUpHealth},
};
// clang-format on
constexpr int kDamageRow = 0;
// These numbers index kRows and the panel's per-row arrays, so they must change together with the
// order of the table.
constexpr int kCritRow = 1;
constexpr int kHealthRow = 2;

// A stat's value stays between its label and the panel's edge.
constexpr double kValueWidth = 120;

// Shown on a price button until the panel's first frame.
constexpr std::string_view kFirstCaption = "555";

std::unique_ptr<engine::Entity> makeText(const engine::AssetPack& pack, std::string_view font,
                                         std::string_view text, engine::Point at) {
    auto entity = std::make_unique<engine::Entity>();
    entity->add<engine::TextSprite>(pack.font(font), std::string(text), engine::TextAlign::Center)
        .setXY(at.x, at.y);
    return entity;
}

// The new entity goes into the caller's slot and owns the button, so the returned reference is
// good only until that slot is refilled.
TextButton& makePriceButton(const engine::AssetPack& pack, std::unique_ptr<engine::Entity>& entity,
                            std::string_view image, engine::Point at) {
    entity = std::make_unique<engine::Entity>();
    auto& button = entity->add<TextButton>(pack, image, "fonts/coin_button", kFirstCaption);
    button.setXY(at.x, at.y);
    return button;
}

const Row& rowAt(int row) { return kRows[row]; }

}  // namespace

UpgradePanel::UpgradePanel(Session& gameRun, std::size_t tankSlot)
    : back_(std::make_unique<engine::ImageSprite>(gameRun.pack().image("gui/angar/upgrade"))),
      run(gameRun),
      model(gameRun.model),
      slot(tankSlot),
      back(*back_) {
    back.centerAnchor();
    for (int i = 0; i < 3; ++i) {
        const Row& row = rowAt(i);
        coinIcons[i] = std::make_unique<engine::Entity>();
        coinIcons[i]
            ->add<engine::ImageSprite>(run.pack().image("gui/coin_icon"))
            .setXY(row.coinAt.x, row.coinAt.y);
        inactiveButtons_[i] =
            &makePriceButton(run.pack(), inactives[i], "gui/button_money_inactive", row.buttonsAt);
        activeButtons_[i] = &makePriceButton(run.pack(), buttons[i], "gui/button_money", row.buttonsAt);
        // A press on row 1, for example, runs clickUpCrit, then upgrade(1), which raises
        // Stat::Crit and rewrites the text in crit. The inactive button gets no handler.
        clicks_[i] = activeButtons_[i]->eventClick.connect([this, press = row.onPress] { (this->*press)(); });
        maximum[i] = makeText(run.pack(), "fonts/blue_font", "MAXIMUM", row.maximumAt);
    }
}

void UpgradePanel::setXY(double x, double y) { back.setXY(x, y); }

void UpgradePanel::onAdded() {
    // Null after the first time, so the image is handed over once; back keeps referring to it
    // inside the entity.
    if (back_) owner()->addComponent(std::move(back_));
    for (const auto& icon : coinIcons) owner()->addChild(*icon);
    for (const auto& button : inactives) owner()->addChild(*button);
    // Attached after the inactive buttons, which stand at the same points, so that the active ones
    // lie over them.
    for (const auto& button : buttons) owner()->addChild(*button);
    for (int i = 0; i < 3; ++i) {
        const Row& row = rowAt(i);
        labels_[i] = makeText(run.pack(), "fonts/gray_font", row.label, row.labelAt);
        owner()->addChild(*labels_[i]);
    }
    for (int i = 0; i < 3; ++i) {
        const Row& row = rowAt(i);
        values_[i] = makeText(run.pack(), "fonts/blue_font", BigNumber::format(model.statValue(slot, row.stat)),
                              row.valueAt);
        // Sets damage, crit or health, whichever the row names. They are null until this runs, so
        // upgrade() must not be called before the panel is added.
        this->*row.value = values_[i]->get<engine::TextSprite>();
        (this->*row.value)->fitWidth(kValueWidth);
        owner()->addChild(*values_[i]);
    }
}

void UpgradePanel::onUpdate(double /*dt*/) {
    for (int i = 0; i < 3; ++i) {
        const Row& row = rowAt(i);
        const Amount price = model.upgradePrice(slot, row.stat);
        // The cap is tested before the money: a row at its cap shows no price, however much the
        // player holds.
        if (!model.isAtCap(slot, row.stat)) {
            updatePriceOnButtons(i, price);
            updateButtonsVisible(i, price);
        } else {
            showMaximum(i);
        }
    }
}

void UpgradePanel::updatePriceOnButtons(int row, Amount price) {
    const std::string caption = BigNumber::format(price);
    inactiveButtons_[row]->setText(caption);
    activeButtons_[row]->setText(caption);
}

void UpgradePanel::updateButtonsVisible(int row, Amount price) {
    if (!model.canAfford(price)) {
        // The inactive button stays attached underneath with the same caption, so the price
        // remains readable while the money falls short.
        buttons[row]->detach();
    } else {
        owner()->addChild(*buttons[row]);
    }
}

// Runs every frame while the stat is at its cap. The coin and the inactive button are attached
// only in onAdded, so a row that has come here does not get them back from onUpdate.
void UpgradePanel::showMaximum(int row) {
    buttons[row]->detach();
    inactives[row]->detach();
    coinIcons[row]->detach();
    owner()->addChild(*maximum[row]);
}

void UpgradePanel::clickUpDamage() { upgrade(kDamageRow); }

void UpgradePanel::clickUpCrit() { upgrade(kCritRow); }

void UpgradePanel::clickUpHealth() { upgrade(kHealthRow); }

void UpgradePanel::upgrade(int index) {
    const Row& row = rowAt(index);
    // A refused upgrade leaves the text alone and emits no event. After a successful one only the
    // value is rewritten here; the new price, or "MAXIMUM", comes with the next onUpdate.
    if (!model.upgrade(slot, row.stat)) return;
    (this->*row.value)->setText(BigNumber::format(model.statValue(slot, row.stat)));
    run.events.eventUpgradeTank.emit();
}
