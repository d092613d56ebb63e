#pragma once

#include "engine/core/component.hpp"

class Session;

// Saves the game every 30 s of play in which something has changed since the last save, so that however a
// run ends (a crash, a kill, a phone dropping the tab) at most 30 s of play are lost. Purchases save at once
// (the hangar). A component of Main's container, so that it runs every frame of the game.
class Autosave : public engine::ComponentKindOf<Autosave> {
public:
    SB_COMPONENT_NAME(Autosave)
    static constexpr double kInterval = 30;

    explicit Autosave(Session& session) : session_(session) {}

    void onUpdate(double dt) override;

private:
    Session& session_;
    double played_ = 0;
};
