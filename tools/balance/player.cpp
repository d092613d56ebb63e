#include "player.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "data/game_data.hpp"
#include "engine/display/sprite_geometry.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "gui/button.hpp"
#include "gui/main_panel.hpp"
#include "gui/skill_button.hpp"
#include "model/rank_ladder.hpp"
#include "qa/named_elements.hpp"
#include "qa/run_view.hpp"
#include "qa/script_command.hpp"
#include "qa/stage_space.hpp"
#include "screens/game_screen.hpp"
#include "shell/main_app.hpp"
#include "shell/session.hpp"
#include "shell/stage.hpp"

namespace balance {
namespace {

// What the player presses, by the harness's names.
constexpr std::string_view kSkillButtons[] = {"skill.repair", "skill.field", "skill.rockets"};
constexpr std::string_view kPlusButtons[] = {"damage.plus", "crit.plus", "health.plus"};

// A player looks into the hangar when the next purchase is affordable, but not more often than this.
constexpr double kShoppingInterval = 10;

std::string priceButton(const Purchase& purchase) {
    const std::string tank = "tank" + std::to_string(purchase.tank + 1);
    return tank + "." + std::string(purchase.kind == Purchase::Kind::tank ? "buy" : statName(purchase.stat));
}

bool isAttached(const engine::Entity* entity) { return entity && entity->parent(); }

// The black fill of a level change takes every press.
bool levelChanging(const GameScreen& game) { return isAttached(game.fade.get()); }

// The nearest enemy to the player's tanks, which stand on the left: the one whose image starts leftmost. A
// player taps the middle of what shows of it: one still sliding in is partly off the stage.
std::optional<engine::Point> nearestEnemy(const Main& main, const GameScreen& game) {
    const engine::Entity* container = main.container.get();
    const engine::Sprite* stage = container ? engine::spriteOf(*container) : nullptr;
    std::optional<engine::Point> target;
    double left = std::numeric_limits<double>::infinity();
    for (const engine::Entity* enemy : game.enemies) {
        const engine::Rect box = engine::spriteGeometry(*engine::spriteOf(*enemy), stage).bounds;
        const double shownLeft = std::max(box.x, 0.0);
        const double shownRight = std::min(box.right(), static_cast<double>(stage::width));
        if (shownRight <= shownLeft || box.x >= left) continue;
        left = box.x;
        target = engine::Point{(shownLeft + shownRight) / 2, box.y + box.height / 2};
    }
    return target;
}

// The level of the purchase's row, or for a tank whether it is open.
int rowLevel(const GameData& data, const Purchase& purchase) {
    const TankData& tank = data.tanks[static_cast<std::size_t>(purchase.tank)];
    if (purchase.kind == Purchase::Kind::tank) return tank.isOpen ? 1 : 0;
    switch (purchase.stat) {
        case Stat::damage:
            return tank.lvlDamage;
        case Stat::crit:
            return tank.lvlCrit;
        case Stat::health:
            return tank.lvlHealth;
    }
    return 0;
}

// Whatever a hangar press can buy, with its level now: each tank, then each of its rows.
std::vector<std::pair<Purchase, int>> everyRow(const GameData& data) {
    std::vector<std::pair<Purchase, int>> rows;
    for (int i = 0; i < static_cast<int>(data.tanks.size()); ++i) {
        const Purchase tank{Purchase::Kind::tank, i, Stat::damage, 0};
        rows.emplace_back(tank, rowLevel(data, tank));
        for (const Stat stat : kStats) {
            const Purchase row{Purchase::Kind::upgrade, i, stat, 0};
            rows.emplace_back(row, rowLevel(data, row));
        }
    }
    return rows;
}

std::string describe(const Purchase& purchase) {
    const std::string tank = "tank " + std::to_string(purchase.tank + 1);
    return purchase.kind == Purchase::Kind::tank ? tank : tank + " " + std::string(statName(purchase.stat));
}

std::runtime_error unanswered(const std::string& what) {
    return std::runtime_error("the game did not answer a press: " + what);
}

}  // namespace

Player::Player(const Main& main, const Strategy& strategy, std::vector<Fault>& faults)
    : main_(main), strategy_(strategy), faults_(faults) {}

void Player::note(const std::string& what) {
    for (Fault& fault : faults_) {
        if (fault.what == what) {
            ++fault.count;
            return;
        }
    }
    faults_.push_back({time_, what, 1});
}

void Player::act(double time) {
    time_ = time;
    GameScreen* game = qa::topBattle(main_);
    if (!game || !game->mainPanel) return;
    check(*game);
    // While a screen slides in, its buttons are not where they will be.
    if (main_.session->director.isTransitioning()) return;
    if (errand_ == Errand::awaitingBattle) {
        if (game == promotedFrom_) return;
        errand_ = Errand::none;
    }
    if (errand_ == Errand::shopping || errand_ == Errand::closing) return shop(*game);
    if (errand_ == Errand::promoting) return promote(*game);
    if (startErrand(*game, time) || tap(*game, time)) return;
    if (strategy_.skills) pressSkill(*game);
}

void Player::check(GameScreen& game) {
    const Expect expected = expect_;
    expect_ = Expect::nothing;
    const GameData& data = main_.session->model.data();
    const MainPanel& panel = *game.mainPanel;
    switch (expected) {
        case Expect::nothing:
            return;
        case Expect::hangarOpen:
            if (!panel.isGarage) throw unanswered("the garage button did not open the hangar");
            return;
        case Expect::bought: {
            // Not by the money: far up the campaign a price can be too small a part of it to change it.
            const auto rows = everyRow(data);
            std::optional<Purchase> bought;
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i].second > rowsBefore_[i].second) bought = rows[i].first;
            if (!bought) {
                throw unanswered("the hangar's " + describe(pending_) + " at " + pending_.price.toText() +
                                 " did not sell with " + data.money.toText() + " coins in hand");
            }
            if (bought->kind != pending_.kind || bought->tank != pending_.tank || bought->stat != pending_.stat) {
                note("a press on the hangar's " + describe(pending_) + " bought " + describe(*bought) +
                     " instead");
                // Pressing on would only buy the wrong thing again.
                errand_ = Errand::closing;
            }
            return;
        }
        case Expect::hangarClosed:
            if (panel.isGarage) throw unanswered("the back button did not close the hangar");
            return;
        case Expect::confirmationShown:
            if (!isAttached(game.yesNoRanksEntity.get()))
                throw unanswered("the rank button did not offer the promotion");
            return;
        case Expect::pointsGranted:
            if (data.upgradePoints != rank_ladder::kPointsPerPromotion)
                throw unanswered("yes did not grant the points");
            return;
        case Expect::pointPlaced:
            if (data.upgradePoints != static_cast<int>(before_) - 1)
                throw unanswered("a plus button did not place a point");
            return;
        case Expect::promoted:
            if (data.mission != static_cast<int>(before_) + 1)
                throw unanswered("the commit did not start a new mission");
            return;
    }
}

bool Player::startErrand(GameScreen& game, double time) {
    if (game.isAngar || levelChanging(game)) return false;
    if (strategy_.promote && isAttached(game.mainPanel->rankButton->owner())) {
        errand_ = Errand::promoting;
        pointsPlaced_ = 0;
        press("rank", Expect::confirmationShown);
        return true;
    }
    if (time < nextShopping_) return false;
    const auto wanted = nextPurchase(strategy_, main_.session->model.data());
    if (!wanted || wanted->price > main_.session->model.data().money) return false;
    errand_ = Errand::shopping;
    nextShopping_ = time + kShoppingInterval;
    press("garage", Expect::hangarOpen);
    return true;
}

void Player::shop(GameScreen&) {
    const auto wanted = nextPurchase(strategy_, main_.session->model.data());
    if (errand_ != Errand::closing && wanted && wanted->price <= main_.session->model.data().money) {
        rowsBefore_ = everyRow(main_.session->model.data());
        pending_ = *wanted;
        return press(priceButton(*wanted), Expect::bought);
    }
    errand_ = Errand::none;
    press("back", Expect::hangarClosed);
}

void Player::promote(GameScreen& game) {
    const GameData& data = main_.session->model.data();
    if (isAttached(game.yesNoRanksEntity.get())) return press("yes", Expect::pointsGranted);
    if (data.upgradePoints > 0) {
        // Points go to damage, then crit, then health, as many as the strategy gives each.
        int stat = 0;
        for (int placed = pointsPlaced_; stat < 2 && placed >= strategy_.points[stat]; ++stat)
            placed -= strategy_.points[stat];
        ++pointsPlaced_;
        before_ = data.upgradePoints;
        return press(kPlusButtons[stat], Expect::pointPlaced);
    }
    // Every point placed: the allocation's yes has come up this frame.
    errand_ = Errand::awaitingBattle;
    promotedFrom_ = &game;
    before_ = data.mission;
    press("yes", Expect::promoted);
}

bool Player::tap(GameScreen& game, double time) {
    if (strategy_.taps <= 0 || time < nextTap_) return false;
    // A turn spent elsewhere delays the next tap; a longer errand does not bring a burst of them.
    nextTap_ = std::max(nextTap_ + 1 / strategy_.taps, time);
    if (game.isAngar) return false;
    const auto target = nearestEnemy(main_, game);
    if (!target) return false;
    expect_ = Expect::nothing;
    qa::pressAt(main_, *target);
    return true;
}

bool Player::pressSkill(GameScreen& game) {
    if (game.isAngar || levelChanging(game)) return false;
    const MainPanel& panel = *game.mainPanel;
    const SkillButton* skills[] = {panel.repairSkillBtn, panel.protectSkillBtn, panel.rocketsSkillBtn};
    for (int i = 0; i < 3; ++i) {
        const SkillButton& skill = *skills[i];
        // A disabled tank's skill ignores the press, so a player waits for the tank to come back.
        if (skill.btnEntity->parent() != skill.owner() || skill.tank().currentHealth <= 0) continue;
        press(kSkillButtons[i], Expect::nothing);
        return true;
    }
    return false;
}

void Player::press(std::string_view name, Expect expect) {
    expect_ = expect;
    // A finger on a button that something else covers presses what covers it, as it always did here; what
    // that press should have done is checked before the next one.
    const qa::ElementSpot spot = qa::locateElement(main_, name);
    if (!spot.error.empty() && !spot.covered) throw std::runtime_error("the player cannot press " + spot.error);
    qa::pressAtWindow(main_.engine(), spot.window);
}

}  // namespace balance
