#include <gtest/gtest.h>

#include <memory>

#include "engine/display/fill_sprite.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"

using namespace engine;

namespace {

// A screen that counts its updates and presses and says when it is destroyed.
struct Screen final : ComponentKindOf<Screen> {
    SB_COMPONENT_NAME(Screen)
    explicit Screen(bool& destroyed) : destroyed_(destroyed) {}
    ~Screen() override { destroyed_ = true; }
    void onUpdate(double) override { ++updates; }
    int updates = 0;
    bool& destroyed_;
};

struct DirectorFixture : ::testing::Test {
    DirectorFixture() {
        director = &container.add<Director>(engine);
        engine.root().addChild(container);
    }

    // A full-stage scene with its own fill sprite at 0, 0, as a title screen has.
    std::unique_ptr<Entity> scene(bool& destroyed, int& presses) {
        auto e = std::make_unique<Entity>();
        e->add<Scene>();
        e->add<Screen>(destroyed);
        auto& fill = e->add<FillSprite>(0x123456, 1136, 640);
        connections.push_back(fill.pointerDown.connect([&presses](const PointerEvent&) { ++presses; }));
        return e;
    }
    double holderY(Entity* s) const { return s->parent()->get<Sprite>()->y; }
    // The scenes still on the stage, however the director holds them.
    int scenesOnStage() {
        int count = 0;
        const auto visit = [&](const auto& self, const Entity& entity) -> void {
            count += entity.get<Screen>() != nullptr;
            entity.forEachChild([&](const Entity& child) { self(self, child); });
        };
        visit(visit, engine.root());
        return count;
    }

    // The scenes outlive each test's body (the director destroys them with the fixture), so what they write to
    // lives in the fixture too, declared before the container so it is destroyed after it.
    bool gone[4] = {};
    int pressCount[2] = {};
    HeadlessPlatform platform{1136, 640};
    Engine engine{platform};
    Entity container;
    Director* director;
    std::vector<Connection> connections;
};

}  // namespace

TEST_F(DirectorFixture, FirstSceneArrivesAtOnceAtTheTop) {
    bool& destroyed = gone[0];
    int& presses = pressCount[0];
    director->unwindToScene(scene(destroyed, presses));
    Entity* first = director->topScene();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(director->isTransitioning());
    EXPECT_DOUBLE_EQ(holderY(first), 0);
    engine.frame(0.1);
    EXPECT_EQ(first->get<Screen>()->updates, 1);
    engine.pointerDown(10, 10, false);
    EXPECT_EQ(presses, 1);
}

TEST_F(DirectorFixture, SlideMovesBothScenesAndDestroysTheOldOneAtTheEnd) {
    bool &oldGone = gone[0], &newGone = gone[1];
    int &oldPresses = pressCount[0], &newPresses = pressCount[1];
    director->unwindToScene(scene(oldGone, oldPresses));
    Entity* oldScene = director->topScene();
    engine.frame(0.1);

    director->unwindToScene(scene(newGone, newPresses), SlideTransition{});
    Entity* newScene = director->topScene();
    EXPECT_TRUE(director->isTransitioning());
    EXPECT_DOUBLE_EQ(holderY(newScene), -640);
    EXPECT_DOUBLE_EQ(holderY(oldScene), 0);

    engine.frame(0.1);
    engine.frame(0.1);
    EXPECT_NEAR(holderY(newScene), -320, 1e-9);
    EXPECT_NEAR(holderY(oldScene), 320, 1e-9);
    EXPECT_EQ(oldScene->get<Screen>()->updates, 3);
    EXPECT_EQ(newScene->get<Screen>()->updates, 2);

    // Both take presses: the new one covers the top half of the window now, the old one the bottom.
    engine.pointerDown(100, 100, false);
    engine.pointerDown(100, 500, false);
    EXPECT_EQ(newPresses, 1);
    EXPECT_EQ(oldPresses, 1);

    engine.frame(0.1);
    EXPECT_FALSE(oldGone);
    engine.frame(0.1);
    EXPECT_TRUE(oldGone);
    EXPECT_FALSE(newGone);
    EXPECT_FALSE(director->isTransitioning());
    EXPECT_DOUBLE_EQ(holderY(newScene), 0);
    EXPECT_EQ(scenesOnStage(), 1);
}

TEST_F(DirectorFixture, ReplacingWithoutSlideOrDuringOneDropsTheOldAfterThePass) {
    bool &a = gone[0], &b = gone[1], &c = gone[2], &d = gone[3];
    int& presses = pressCount[0];
    director->unwindToScene(scene(a, presses));
    director->unwindToScene(scene(b, presses));
    EXPECT_FALSE(a);  // not inside a pass here, but destruction still waits for the next flush
    engine.frame(0.1);
    EXPECT_TRUE(a);

    director->unwindToScene(scene(c, presses), SlideTransition{});
    engine.frame(0.1);
    director->unwindToScene(scene(d, presses), SlideTransition{});  // cuts the running slide short
    engine.frame(0.1);
    EXPECT_TRUE(b);
    EXPECT_FALSE(c);
    EXPECT_EQ(scenesOnStage(), 2);
    engine.frame(0.4);
    EXPECT_TRUE(c);
    EXPECT_FALSE(d);
}
