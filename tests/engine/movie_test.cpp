/*
 * Plays a four-frame movie sprite through chosen time steps and checks which frame shows, when
 * looped fires and which area can be hit. The fixture hangs the movie on an entity and counts its
 * looped signals; step() moves time on through updateTree(), so a test states elapsed seconds and
 * then reads frame(), position() or loops.
 */
#include <gtest/gtest.h>

#include "engine/display/movie_sprite.hpp"

using namespace engine;

namespace {

// Four frames of growing size, so the current frame can be told by its hit area.
struct FourFrames : ::testing::Test {
    FourFrames() {
        for (int i = 0; i < 4; ++i) {
            textures[i].page = 1;
            textures[i].width = textures[i].height = 10 + i;
        }
        movie = &entity.add<MovieSprite>(
            "effects/test", std::vector<const Texture*>{&textures[0], &textures[1], &textures[2], &textures[3]});
        connection = movie->looped.connect([this] { ++loops; });
    }
    void step(double dt) { updateTree(entity, dt); }

    // Declared before the entity because the movie is given pointers to these textures; members
    // die in reverse order, so the textures outlive it.
    Texture textures[4];
    Entity entity;
    MovieSprite* movie;
    int loops = 0;
    Connection connection;
};

}  // namespace

TEST_F(FourFrames, PlaysOnePassASecondAndLoops) {
    const struct {
        // Seconds since the start; the loop feeds step() the differences. One pass lasts a second
        // at speed 1, so 0.6 means 0.6 * 4 = 2.4, frame 2.
        double at;
        int frame;
    } timeline[] = {{0, 0}, {0.2, 0}, {0.3, 1}, {0.6, 2}, {0.99, 3}, {1.1, 0}, {1.5, 2}};
    double t = 0;
    for (const auto& point : timeline) {
        step(point.at - t);
        t = point.at;
        EXPECT_EQ(movie->frame(), point.frame) << "at " << point.at;
    }
    EXPECT_EQ(loops, 1);
    EXPECT_NEAR(movie->position(), 0.5, 1e-9);
}

TEST_F(FourFrames, SpeedPausedAndRewind) {
    movie->speed = 5;
    step(0.1);  // half a pass
    EXPECT_EQ(movie->frame(), 2);
    movie->paused = true;
    step(10);
    EXPECT_EQ(movie->frame(), 2);
    EXPECT_EQ(loops, 0);
    movie->rewind();
    EXPECT_EQ(movie->frame(), 0);
    movie->paused = false;
    step(0.25);  // 1.25 passes
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(movie->frame(), 1);
}

TEST_F(FourFrames, LoopsAtMostOncePerUpdate) {
    step(2.5);  // a long frame spans two pass ends, yet hands the effect back once
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(movie->frame(), 2);
    // Lands exactly on the end of a pass, 0.5 + 0.5, which already counts as a loop.
    step(0.5);
    EXPECT_EQ(loops, 2);
    step(0.4);
    EXPECT_EQ(loops, 2);
}

TEST_F(FourFrames, HasNoNaturalSizeButIsHitOnItsCurrentFrame) {
    EXPECT_EQ(movie->naturalWidth(), 0);
    // Centring goes by the natural size, so the anchor stays at 0 although the frame is 10 wide.
    movie->centerAnchor();
    EXPECT_EQ(movie->anchorX, 0);
    EXPECT_DOUBLE_EQ(movie->hitArea()->width, 10);
    step(0.8);
    EXPECT_DOUBLE_EQ(movie->hitArea()->width, 13);
}

TEST(MovieSprite, DetachedMovieStandsStill) {
    Texture frame;
    frame.width = frame.height = 1;
    Entity root, child;
    auto& movie = child.add<MovieSprite>("m", std::vector<const Texture*>{&frame, &frame});
    root.addChild(child);
    updateTree(root, 0.3);
    child.detach();
    updateTree(root, 0.3);
    EXPECT_NEAR(movie.position(), 0.3, 1e-9);
}
