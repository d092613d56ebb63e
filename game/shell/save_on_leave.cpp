#include "shell/save_on_leave.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "shell/game_under_way.hpp"
#include "shell/session.hpp"

SaveOnLeave::SaveOnLeave(engine::Engine& engine, const std::unique_ptr<Session>& run)
    : run_(run),
      activeChanged_(engine.activeChanged.connect([this](bool active) {
          if (active) {
              isSavedForThisLeave_ = false;
          } else {
              onLeave();
          }
      })),
      quitting_(engine.quitting.connect([this] { onLeave(); })) {}

void SaveOnLeave::onLeave() {
    if (isSavedForThisLeave_ || !isGameUnderWay(run_.get())) return;
    // A save that did not reach the store is tried again at the next step of the same leave.
    isSavedForThisLeave_ = run_->model.saveAndWait();
}
