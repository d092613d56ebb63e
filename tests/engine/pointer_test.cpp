/*
 * Builds small trees of sprites, hands presses, moves and releases straight to a PointerInput
 * without an engine or a frame, and compares the sprite hit and the events heard. The fixture's
 * listeners write lines such as "down button" into one shared log in the order they fire, and
 * take() empties it between checks. Positions are in the root's space. The last argument of down,
 * move and up tells a finger (true) from the mouse (false).
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/fill_sprite.hpp"
#include "engine/input/pointer_input.hpp"

using namespace engine;

namespace {

// Member order matters: input is made from root, so root comes first, and teardown runs backwards,
// dropping the connections before the entities and the entities before input and root.
struct PointerFixture : ::testing::Test {
    // The fixture owns the entity, not its parent. Holding it by pointer keeps returned references
    // valid while the vector grows.
    Entity& make(Entity& parent, const std::string& name) {
        entities.push_back(std::make_unique<Entity>());
        Entity& e = *entities.back();
        parent.addChild(e);
        names[e.id()] = name;
        return e;
    }
    FillSprite& fill(Entity& parent, const std::string& name, double x, double y, double w, double h) {
        auto& s = make(parent, name).add<FillSprite>(0xFFFFFF, w, h);
        s.setXY(x, y);
        listen(s, name);
        return s;
    }
    Sprite& base(Entity& parent, const std::string& name) {
        auto& s = make(parent, name).add<Sprite>();
        listen(s, name);
        return s;
    }
    // log takes the event's word and returns the listener for it. The listener copies the name,
    // since the caller's string may be gone when it fires, and keeps a bare pointer to the word,
    // which is a literal and lasts. A connection has to be stored, as dropping it disconnects the
    // listener.
    void listen(Sprite& s, const std::string& name) {
        const auto log = [this, name](const char* what) {
            return [this, name, what](const PointerEvent&) { events.push_back(std::string(what) + " " + name); };
        };
        connections.push_back(s.pointerDown.connect(log("down")));
        connections.push_back(s.pointerUp.connect(log("up")));
        connections.push_back(s.pointerIn.connect(log("in")));
        connections.push_back(s.pointerOut.connect(log("out")));
    }
    // An empty string stands for no hit, so expected values can be written as plain text.
    std::string hit(double x, double y) {
        Sprite* s = input.hitTest(x, y);
        return s ? names[s->owner()->id()] : "";
    }
    // Moves the log out and leaves it empty, so a check sees just the events since the last one.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    Entity root;
    PointerInput input{root};
    std::vector<std::unique_ptr<Entity>> entities;
    std::map<int, std::string> names;
    std::vector<std::string> events;
    std::vector<Connection> connections;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(PointerFixture, HitsTransformedBounds) {
    auto& mirrored = fill(root, "mirrored", 100, 0, 40, 20);
    // Own x 0..40 less the anchor is -10..30, mirrored -30..10, and moved by 100 it is 70..110.
    mirrored.anchorX = 10;
    mirrored.scaleX = -1;  // covers x 70..110
    auto& rotated = fill(root, "rotated", 300, 0, 40, 10);
    // A quarter turn sends own (x, y) to (-y, x): the width of 40 runs down and the height of 10
    // runs to the left.
    rotated.rotation = 90;  // covers x 290..300, y 0..40
    auto& scaled = fill(root, "scaled", 500, 0, 10, 10);
    scaled.setScale(3);
    auto& parent = fill(root, "parent", 700, 0, 100, 100);
    parent.scaleX = -1;                              // covers x 600..700
    fill(*parent.owner(), "child", 10, 10, 20, 20);  // mirrored with it: x 670..690

    // Points on both sides of the edges tell a right transform from a missing one: (335, 5) would
    // lie in the rotated fill if it were not turned, and (105, 10) is hit only because of the
    // anchor.
    const struct {
        double x, y;
        const char* expected;
    } cases[] = {
        {75, 10, "mirrored"}, {105, 10, "mirrored"}, {115, 10, ""},       {65, 10, ""},
        {295, 35, "rotated"}, {305, 5, ""},          {335, 5, ""},        {525, 25, "scaled"},
        {531, 5, ""},         {680, 20, "child"},    {615, 20, "parent"}, {705, 20, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(hit(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(PointerFixture, TopmostTakesThePressUnlessHiddenDisabledCollapsedOrClipped) {
    fill(root, "below", 0, 0, 100, 100);
    auto& above = fill(root, "above", 0, 0, 100, 100);
    auto& child = fill(*above.owner(), "child", 0, 0, 50, 50);
    EXPECT_EQ(hit(10, 10), "child");
    EXPECT_EQ(hit(60, 60), "above");

    // Alpha stays 0 for the rest of the test, while the settings changed after it are put back so
    // that one case does not leak into the next.
    above.alpha = 0;  // alpha is not considered
    EXPECT_EQ(hit(10, 10), "child");

    above.pointerEnabled = false;  // lets presses through for the whole subtree
    EXPECT_EQ(hit(10, 10), "below");
    above.pointerEnabled = true;

    // Turned off on the child alone, the press falls to its parent and not through the whole
    // subtree.
    child.pointerEnabled = false;
    EXPECT_EQ(hit(10, 10), "above");
    child.pointerEnabled = true;

    above.visible = false;
    EXPECT_EQ(hit(10, 10), "below");
    above.visible = true;

    // A scale of 0 leaves above no area, and its child, which is scaled with it, none either.
    above.scaleY = 0;
    EXPECT_EQ(hit(10, 10), "below");
    above.scaleY = 1;

    // (30, 30) is inside the child's own 50 x 50, yet the parent's scissor cuts it off there and
    // the press goes to below.
    above.scissor = Rect{0, 0, 20, 20};
    EXPECT_EQ(hit(10, 10), "child");
    EXPECT_EQ(hit(30, 30), "below");
}

TEST_F(PointerFixture, PressBubblesToEveryAncestorSprite) {
    auto& outer = base(root, "outer");
    outer.setXY(100, 100);
    Entity& plain = make(*outer.owner(), "plain");  // no sprite: skipped
    auto& panel = fill(plain, "panel", 0, 0, 50, 50);
    auto& button = fill(*panel.owner(), "button", 10, 10, 10, 10);
    std::vector<double> localX;
    // The button stands at 100 + 10 = 110 and outer at 100, so a press at 115 is 5 to the one and
    // 15 to the other. The hit stays the button all the way up.
    connections.push_back(button.pointerDown.connect([&](const PointerEvent& e) { localX.push_back(e.localX); }));
    connections.push_back(outer.pointerDown.connect([&](const PointerEvent& e) {
        localX.push_back(e.localX);
        EXPECT_EQ(e.hit, &button);
    }));

    ASSERT_EQ(input.hitChain(115, 115).size(), 3u);
    // The press also moves the hover, so the whole chain hears "in" before the first "down",
    // innermost sprite first both times.
    input.down(115, 115, false);
    EXPECT_EQ(take(), (Events{"in button", "in panel", "in outer", "down button", "down panel", "down outer"}));
    EXPECT_EQ(localX, (std::vector<double>{5, 15}));
    input.down(500, 500, false);  // nothing there
    EXPECT_EQ(take(), (Events{"out button", "out panel", "out outer"}));
}

TEST_F(PointerFixture, MouseHoverFollowsTheChainUnderThePointer) {
    auto& panel = fill(root, "panel", 0, 0, 100, 100);
    fill(*panel.owner(), "a", 0, 0, 10, 10);
    fill(*panel.owner(), "b", 50, 0, 10, 10);

    input.move(5, 5, false);
    EXPECT_EQ(take(), (Events{"in a", "in panel"}));
    input.move(6, 6, false);
    EXPECT_EQ(take(), Events{});
    // The panel is in the old chain and the new one, so it hears nothing. Sprites that were left
    // hear "out" before the entered ones hear "in".
    input.move(55, 5, false);
    EXPECT_EQ(take(), (Events{"out a", "in b"}));
    input.down(55, 5, false);
    input.up(55, 5, false);
    EXPECT_EQ(take(), (Events{"down b", "down panel", "up b", "up panel"}));  // the mouse stays over it
    input.move(500, 5, false);
    EXPECT_EQ(take(), (Events{"out b", "out panel"}));
}

TEST_F(PointerFixture, TouchPressIsInThenDownAndReleaseIsUpThenOut) {
    fill(root, "button", 0, 0, 10, 10);
    input.move(5, 5, true);  // a finger that is not down hovers nothing
    EXPECT_EQ(take(), Events{});
    input.down(5, 5, true);
    EXPECT_EQ(take(), (Events{"in button", "down button"}));
    // A lifted finger is over nothing, so "out" follows "up" here, unlike the mouse above.
    input.up(5, 5, true);
    EXPECT_EQ(take(), (Events{"up button", "out button"}));
}

TEST_F(PointerFixture, SurvivesListenersThatDestroyWhatTheyHit) {
    auto& panel = fill(root, "panel", 0, 0, 100, 100);
    auto& button = fill(*panel.owner(), "button", 0, 0, 10, 10);
    // Taken beforehand, because the listener must know the entity without going through the sprite
    // it destroys.
    Entity* panelEntity = panel.owner();
    // Resetting the pointer leaves an empty slot and the vector's size unchanged, so the loop can
    // go on. The button has an owner of its own in entities and outlives its parent. The fixture's
    // listener was connected first, so "down button" is still logged.
    connections.push_back(button.pointerDown.connect([&](const PointerEvent&) {
        for (auto& e : entities)
            if (e.get() == panelEntity) e.reset();  // the panel and its sprite die under the bubbling press
    }));
    input.down(5, 5, false);
    EXPECT_EQ(take(), (Events{"in button", "in panel", "down button"}));
    input.move(500, 500, false);  // the hovered panel is gone; only the orphaned button is left, off the tree
    EXPECT_EQ(take(), Events{});
    EXPECT_EQ(hit(5, 5), "");
}

TEST_F(PointerFixture, TopmostFollowsDrawingOrderThroughNestedAndTurnedSprites) {
    auto& a = fill(root, "a", 0, 0, 100, 100);
    fill(*a.owner(), "pokingOut", 50, 50, 100, 100);  // reaches past its parent, to 150
    fill(root, "b", 80, 80, 40, 40);                  // drawn after a's whole subtree
    // Turned a quarter clockwise and doubled: own (u, v) lands at (300 - 2v, 2u); x 260..300, y 0..100.
    auto& turned = fill(root, "turned", 300, 0, 50, 20);
    turned.rotation = 90;
    turned.setScale(2);
    auto& squeezed = fill(*turned.owner(), "squeezed", 5, 5, 20, 10);
    squeezed.scaleX = 0.5;  // u 5..15 and v 5..15 of its parent: x 270..290, y 10..30

    // In turned's own units, (280, 15) is u 7.5, v 10, inside squeezed. (280, 35) is u 17.5, which
    // squeezed would cover at full width but not at half. (280, 105) is u 52.5, past turned's 50.
    // (125, 125) is past b's edge at 120 and falls to pokingOut.
    const struct {
        double x, y;
        const char* expected;
    } cases[] = {
        {10, 10, "a"},         {60, 60, "pokingOut"}, {90, 90, "b"},       {130, 130, "pokingOut"},
        {280, 15, "squeezed"}, {285, 28, "squeezed"}, {280, 35, "turned"}, {295, 15, "turned"},
        {265, 15, "turned"},   {280, 105, ""},        {155, 130, ""},      {125, 125, "pokingOut"},
    };
    for (const auto& c : cases) EXPECT_EQ(hit(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(PointerFixture, BubblingReachesSpritesThatEarlierListenersMoved) {
    auto& outer = base(root, "outer");
    auto& panel = fill(*outer.owner(), "panel", 0, 0, 50, 50);
    auto& button = fill(*panel.owner(), "button", 10, 10, 10, 10);
    auto& elsewhere = base(root, "elsewhere");
    elsewhere.setXY(1000, 0);
    std::vector<double> localX;
    std::vector<Sprite*> hits;
    // Runs during the "in" round, before any "down" is sent. The chain was settled by then, so
    // outer still hears the press although the button has left it.
    connections.push_back(button.pointerIn.connect([&](const PointerEvent&) {
        elsewhere.owner()->addChild(*panel.owner());  // the panel and the button move out from under outer
    }));
    connections.push_back(button.pointerDown.connect([&](const PointerEvent& e) {
        localX.push_back(e.localX);
        hits.push_back(e.hit);
    }));
    connections.push_back(outer.pointerDown.connect([&](const PointerEvent& e) { hits.push_back(e.hit); }));

    input.down(15, 15, true);
    // Each sprite is found where it is now, and measures the press from there.
    EXPECT_EQ(take(), (Events{"in button", "in panel", "in outer", "down button", "down panel", "down outer"}));
    // The button now stands at 1000 + 0 + 10 = 1010, so the press at 15 is far to its left.
    EXPECT_EQ(localX, (std::vector<double>{15 - 1010}));
    EXPECT_EQ(hits, (std::vector<Sprite*>{&button, &button}));
    // Nothing lies under the finger any more, so there is no "up", but the sprites that heard "in"
    // still get their "out".
    input.up(15, 15, true);
    EXPECT_EQ(take(), (Events{"out button", "out panel", "out outer"}));
}

TEST_F(PointerFixture, ReleaseReachesListenersThatThePressItselfConnected) {
    auto& button = fill(root, "quiet", 0, 0, 10, 10);
    // Drops the listeners that fill connected as well.
    connections.clear();  // nothing listens to releases until the press connects the cover
    std::vector<std::string> heard;
    connections.push_back(button.pointerDown.connect([&](const PointerEvent&) {
        // Made without the fixture's listeners, so its pointerUp is the sole release listener.
        // Added to the root after the button and equally large, it covers the button, and the
        // release goes to what is on top at that moment, not to the sprite that was pressed.
        auto& cover = make(root, "cover").add<FillSprite>(0xFFFFFF, 10, 10);
        connections.push_back(
            cover.pointerUp.connect([&](const PointerEvent& e) { heard.push_back(names[e.hit->owner()->id()]); }));
    }));
    input.down(5, 5, true);
    EXPECT_TRUE(heard.empty());
    input.up(5, 5, true);  // the cover now lies on top and hears the release
    EXPECT_EQ(heard, (std::vector<std::string>{"cover"}));
}
