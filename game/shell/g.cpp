/*
 * Makes and clears the global holder; reset destroys the model while the pointers beside it are
 * still set.
 */
#include "shell/g.hpp"

void G::init(engine::Storage& store, engine::AdService* adService) {
    model = std::make_unique<GameModel>(store, adService);
}

void G::reset() {
    model.reset();
    director = nullptr;
    pack = nullptr;
    isOnSound = true;
    ads = nullptr;
    settings = nullptr;
    openAsideStore = nullptr;
}
