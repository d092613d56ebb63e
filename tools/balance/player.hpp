#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "purchase.hpp"
#include "run_record.hpp"
#include "strategy.hpp"

namespace engine {
class Engine;
}
class GameScreen;

class Main;

namespace balance {

// A simulated player: between two frames it makes at most one press, as a player with one finger would, and
// only where a player can press: on an enemy, and on the main panel's buttons, the hangar's and the rank
// windows' by the harness's names, where a button that is not shown stops the run. What a press should have done
// is checked before the next one, so a button that stops answering stops the run instead of quietly skewing it.
class Player {
public:
    // What the game did wrong goes to `faults`, once for each kind, with how often it happened.
    Player(const Main& main, const Strategy& strategy, std::vector<Fault>& faults);

    // One turn, before a frame, at `time` seconds of game time.
    void act(double time);

private:
    enum class Errand { none, shopping, closing, promoting, awaitingBattle };
    // What the last press must have changed by now.
    enum class Expect {
        nothing,
        hangarOpen,
        bought,
        hangarClosed,
        confirmationShown,
        pointsGranted,
        pointPlaced,
        promoted
    };

    // Throws when the previous press did not do what it must have.
    void check(GameScreen& game);
    // Opens the rank windows or the hangar when there is something to do there; whether it pressed.
    bool startErrand(GameScreen& game, double time);
    void shop(GameScreen& game);
    void promote(GameScreen& game);
    bool pressSkill(GameScreen& game);
    bool tap(GameScreen& game, double time);
    // Presses the centre of a named element; throws when it is not on the screen.
    void press(std::string_view name, Expect expect);
    void note(const std::string& what);

    const Main& main_;
    Strategy strategy_;
    std::vector<Fault>& faults_;
    double time_ = 0;
    Errand errand_ = Errand::none;
    Expect expect_ = Expect::nothing;
    double before_ = 0;
    Purchase pending_;
    std::vector<std::pair<Purchase, int>> rowsBefore_;
    GameScreen* promotedFrom_ = nullptr;
    int pointsPlaced_ = 0;
    double nextTap_ = 0;
    double nextShopping_ = 0;
};

}  // namespace balance
