/*
 * Checks how entities form a tree and how their components are added, started, updated, replaced
 * and removed. Components append to one shared trace, in which hook entries carry a colon
 * ("p:added") and update entries are bare names, so a test can compare the exact order of events.
 * A test links entities with addChild, runs updateTree on the root and reads the trace, which the
 * fixture empties beforehand. Some probes carry a callback that changes the tree or the component
 * list in the middle of a pass.
 */
#include "engine/core/entity.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mortal.hpp"

namespace {

using engine::Entity;

std::vector<std::string> trace;

// Records its hooks; optional behaviour on update.
class Probe : public engine::ComponentKindOf<Probe> {
public:
    SB_COMPONENT_NAME(Probe)
    explicit Probe(std::string name, std::function<void()> onUpdateDo = {})
        : name_(std::move(name)), do_(std::move(onUpdateDo)) {}
    void onAdded() override { trace.push_back(name_ + ":added"); }
    void onStart() override { trace.push_back(name_ + ":start"); }
    void onUpdate(double) override {
        // Recorded before the callback runs, so the entry is there even if the callback detaches
        // the entity or removes this very probe.
        trace.push_back(name_);
        if (do_) do_();
    }
    void onRemoved() override { trace.push_back(name_ + ":removed"); }

private:
    std::string name_;
    // Empty by default. The callbacks in these tests capture locals by reference, so updates must
    // run while those locals are in scope.
    std::function<void()> do_;
};

class Other : public engine::ComponentKindOf<Other> {
public:
    SB_COMPONENT_NAME(Other)
    void onUpdate(double) override { trace.push_back("other"); }
};

using testsupport::Mortal;

// DerivedA and DerivedB inherit their kind from here, so an entity holds at most one of the two.
// Adding leaves no trace entry, as just onRemoved is overridden.
class Base : public engine::ComponentKindOf<Base> {
public:
    SB_COMPONENT_NAME(Base)
    void onRemoved() override { trace.push_back("base:removed"); }
};
class DerivedA : public Base {
public:
    SB_COMPONENT_NAME(DerivedA)
};
class DerivedB : public Base {
public:
    SB_COMPONENT_NAME(DerivedB)
};

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override { trace.clear(); }
    // Keeps the entries without a colon: {"p:added", "p:start", "p"} gives {"p"}. A probe's name
    // must therefore not contain one.
    std::vector<std::string> updates() {
        std::vector<std::string> out;
        for (auto& t : trace)
            if (t.find(':') == std::string::npos) out.push_back(t);
        return out;
    }
};

TEST_F(EntityTest, UpdatesDepthFirstComponentsThenChildren) {
    Entity root, a, a1, a2, b;
    root.add<Probe>("root");
    root.add<Other>();
    a.add<Probe>("a");
    a1.add<Probe>("a1");
    a2.add<Probe>("a2");
    b.add<Probe>("b");
    root.addChild(a);
    root.addChild(b);
    a.addChild(a1);
    a.addChild(a2);
    engine::updateTree(root, 0.1);
    // The root's components run in the order they were added; then a's whole subtree comes before
    // its sibling b.
    EXPECT_EQ(updates(), (std::vector<std::string>{"root", "other", "a", "a1", "a2", "b"}));
}

TEST_F(EntityTest, HooksAddedAtOnceStartOnceBeforeFirstUpdate) {
    Entity root, offTree;
    offTree.add<Probe>("p");
    EXPECT_EQ(trace, (std::vector<std::string>{"p:added"}));
    engine::updateTree(root, 0.1);  // not in the tree: nothing
    EXPECT_EQ(trace.size(), 1u);
    root.addChild(offTree);
    engine::updateTree(root, 0.1);
    engine::updateTree(root, 0.1);
    // onStart waits for the first pass that reaches the entity, not for the attachment, and the
    // second pass adds just the plain "p".
    EXPECT_EQ(trace, (std::vector<std::string>{"p:added", "p:start", "p", "p"}));
}

TEST_F(EntityTest, AttachAndDetachRunNoHooksAndDetachedEntityStandsStill) {
    Entity root, child;
    child.add<Probe>("c");
    root.addChild(child);
    engine::updateTree(root, 0.1);
    // The start has been logged by now, so a second one after reattaching would show up in the
    // cleared trace.
    trace.clear();
    child.detach();
    engine::updateTree(root, 0.1);
    root.addChild(child);
    engine::updateTree(root, 0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"c"}));
}

TEST_F(EntityTest, SharedKindReplacesAndIsFoundThroughEitherClass) {
    Entity e;
    e.add<DerivedA>();
    EXPECT_NE(e.get<Base>(), nullptr);
    EXPECT_NE(e.get<DerivedA>(), nullptr);
    e.add<DerivedB>();
    EXPECT_EQ(trace, (std::vector<std::string>{"base:removed"}));
    // A DerivedB now fills the shared kind, and a request for DerivedA must not hand it out.
    EXPECT_EQ(e.get<DerivedA>(), nullptr);
    EXPECT_NE(e.get<DerivedB>(), nullptr);
    int count = 0;
    e.forEachComponent([&](engine::Component&) { ++count; });
    EXPECT_EQ(count, 1);
}

TEST_F(EntityTest, ReplacedComponentGoesLastInUpdateOrder) {
    Entity root;
    root.add<Probe>("first");
    root.add<Other>();
    // Same kind as "first", so it replaces it, but it joins the end of the list instead of taking
    // the old place ahead of Other.
    root.add<Probe>("second");
    engine::updateTree(root, 0.1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"other", "second"}));
}

TEST_F(EntityTest, ChildAppendedDuringPassIsUpdatedInThatPassPrependedIsNot) {
    Entity root, a, late, early;
    late.add<Probe>("late");
    early.add<Probe>("early");
    a.add<Probe>("a", [&] {
        if (!late.parent()) root.addChild(late);
        if (!early.parent()) root.addChild(early, false);
    });
    root.addChild(a);
    engine::updateTree(root, 0.1);
    // late stands behind a, where the pass has yet to come; early was put in front of a, which the
    // pass has already gone by.
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "late"}));
    EXPECT_EQ(root.firstChild(), &early);
}

TEST_F(EntityTest, ChildAppendedToLastChildDuringItsOwnUpdateRuns) {
    Entity root, a, grandchild;
    grandchild.add<Probe>("g");
    a.add<Probe>("a", [&] {
        // a had no children when its update began and is the root's last child, so the pass must
        // look for children after the components have run.
        if (!grandchild.parent()) a.addChild(grandchild);
    });
    root.addChild(a);
    engine::updateTree(root, 0.1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "g"}));
}

TEST_F(EntityTest, SiblingDetachedOrDestroyedDuringPassIsSkippedSafely) {
    Entity root, a, c;
    // On the heap so that the callback can destroy it while the pass is still running.
    auto b = std::make_unique<Entity>();
    b->add<Probe>("b");
    c.add<Probe>("c");
    a.add<Probe>("a", [&] {
        c.detach();
        // b is the sibling that follows a, so a pointer to it taken before a's update would dangle
        // here.
        b.reset();
    });
    root.addChild(a);
    root.addChild(*b);
    root.addChild(c);
    engine::updateTree(root, 0.1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(root.childCount(), 1);
}

TEST_F(EntityTest, EntityDetachingItselfDoesNotStopItsSiblings) {
    Entity root, a, b;
    // When this returns, a is no longer among the root's children, yet the pass still has to find
    // b.
    a.add<Probe>("a", [&] { a.detach(); });
    b.add<Probe>("b");
    root.addChild(a);
    root.addChild(b);
    engine::updateTree(root, 0.1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(EntityTest, ComponentRemovingItselfDuringUpdateIsDestroyedAfterThePass) {
    // Declared before the entities so that it is destroyed after them.
    engine::Graveyard graveyard;
    Entity root, child;
    root.setGraveyard(graveyard);
    root.addChild(child);
    bool destroyed = false;
    child.add<Mortal>(destroyed);
    bool aliveAfterRemoval = false;
    child.add<Probe>("self", [&] {
        child.remove<Mortal>();
        // The running lambda is stored inside the probe being removed. Destroying the probe at
        // once would destroy the lambda too, and the next line still uses its captures.
        child.remove<Probe>();
        aliveAfterRemoval = !destroyed;
    });
    child.add<Other>();
    engine::updateTree(root, 0.1);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(destroyed);
    // Other still gets its update in this pass although two components ahead of it in the list
    // have just gone.
    EXPECT_EQ(updates(), (std::vector<std::string>{"self", "other"}));
    EXPECT_EQ(child.get<Probe>(), nullptr);
    engine::updateTree(root, 0.1);
    EXPECT_EQ(updates(), (std::vector<std::string>{"self", "other", "other"}));
}

// An entity learns its tree's graveyard when it is attached, its whole subtree with it, and keeps it when it
// is detached; one that has never been in such a tree holds what it removed until it joins one.
TEST_F(EntityTest, RemovedComponentsWaitForTheGraveyardOfTheirTree) {
    engine::Graveyard graveyard;
    Entity root, branch, leaf;
    root.setGraveyard(graveyard);
    branch.addChild(leaf);
    bool destroyed = false;
    leaf.add<Mortal>(destroyed);
    leaf.remove<Mortal>();
    EXPECT_FALSE(destroyed);
    root.addChild(branch);
    EXPECT_EQ(leaf.graveyard(), &graveyard);
    // Joining the tree does not destroy what leaf was holding; that waits for the flush.
    EXPECT_FALSE(destroyed);
    graveyard.flush();
    EXPECT_TRUE(destroyed);

    branch.detach();
    destroyed = false;
    leaf.add<Mortal>(destroyed);
    leaf.remove<Mortal>();
    EXPECT_FALSE(destroyed);
    graveyard.flush();
    EXPECT_TRUE(destroyed);
}

TEST_F(EntityTest, ReleasedComponentCanBeAddedAgainAndStartsAgain) {
    Entity a, b;
    Probe& p = a.add<Probe>("p");
    // The caller now owns the probe: onRemoved has run, but the object lives on and can be handed
    // to another entity.
    auto owned = a.release(p);
    ASSERT_TRUE(owned);
    b.addComponent(std::move(owned));
    engine::updateTree(b, 0.1);
    // Entity a is never updated, so the one "p:start" comes from b's pass, after the second
    // "p:added".
    EXPECT_EQ(trace, (std::vector<std::string>{"p:added", "p:removed", "p:added", "p:start", "p"}));
}

TEST_F(EntityTest, DestroyingAParentUnlinksChildrenAndDestroyingAChildUnlinksIt) {
    Entity child;
    {
        // Declared after child, so it is destroyed first, at the end of the block, and must clear
        // the child's parent pointer.
        Entity parent;
        parent.addChild(child);
        EXPECT_EQ(child.parent(), &parent);
    }
    EXPECT_EQ(child.parent(), nullptr);
    Entity parent;
    {
        Entity c2;
        parent.addChild(c2);
    }
    EXPECT_EQ(parent.firstChild(), nullptr);
}

TEST_F(EntityTest, AddChildMovesFromTheOldParent) {
    Entity p1, p2, c;
    p1.addChild(c);
    p2.addChild(c);
    EXPECT_EQ(p1.childCount(), 0);
    EXPECT_EQ(p2.childCount(), 1);
    EXPECT_EQ(c.parent(), &p2);
}

}  // namespace
