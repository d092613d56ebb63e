#include "shell/save_on_leave.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "shell/g.hpp"
#include "shell/game_under_way.hpp"

SaveOnLeave::SaveOnLeave(engine::Engine& engine)
    : activeChanged_(engine.activeChanged.connect([this](bool active) {
          if (active) {
              isSavedForThisLeave_ = false;
          } else {
              onLeave();
          }
      })),
      quitting_(engine.quitting.connect([this] { onLeave(); })) {}

void SaveOnLeave::onLeave() {
    if (isSavedForThisLeave_ || !isGameUnderWay()) return;
    // A save that did not reach the store is tried again at the next step of the same leave.
    isSavedForThisLeave_ = G::model->saveAndWait();
}
