#include "shell/save_on_leave.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "screens/preloader_screen.hpp"
#include "shell/session.hpp"

bool isGameUnderWay(const Session* session) {
    if (!session) return false;
    const engine::Entity* scene = session->director.topScene();
    const Screen* screen = scene ? scene->get<Screen>() : nullptr;
    return screen != nullptr && dynamic_cast<const PreloaderScreen*>(screen) == nullptr;
}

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
