#pragma once

#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/sprite.hpp"

class Enemy;

// The player's tap on an enemy or boss: hurts it by a quarter of the open tanks' damage.
class ClickHurt : public engine::ComponentKindOf<ClickHurt> {
public:
    SB_COMPONENT_NAME(ClickHurt)

    // The entity's Enemy, looked up at each tap.
    Enemy* enemy = nullptr;

    void onStart() override;

private:
    void onDown();

    engine::Connection pressListener_;
};
