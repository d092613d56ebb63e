/*
 * Binds what a run shares and holds the game pack, owned or lent, behind one pointer that pack()
 * reads.
 */
#include "shell/session.hpp"

#include "engine/assets/asset_pack.hpp"
#include "engine/core/fatal.hpp"

Session::Session(engine::Engine& runEngine, engine::Director& sceneStack, TutorialEvents& tutorialEvents,
                 engine::Settings& playerSettings,
                 const std::function<std::unique_ptr<engine::Storage>()>& openAside, engine::Storage& store,
                 engine::AdService* ads)
    : engine(runEngine),
      director(sceneStack),
      model(store, ads),
      events(tutorialEvents),
      settings(playerSettings),
      openAsideStore(openAside) {}

// Defined here, where AssetPack is complete, because ownPack_ must be able to delete it.
Session::~Session() = default;

const engine::AssetPack& Session::pack() const {
    if (!pack_) engine::fatal("the game pack is asked for before it has loaded");
    return *pack_;
}

void Session::setPack(std::unique_ptr<engine::AssetPack> gamePack) {
    ownPack_ = std::move(gamePack);
    pack_ = ownPack_.get();
}

// Destroys a pack owned until now, so gamePack must be a different one and outlive its use here.
void Session::lendPack(const engine::AssetPack& gamePack) {
    ownPack_.reset();
    pack_ = &gamePack;
}
