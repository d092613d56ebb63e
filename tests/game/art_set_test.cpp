// Which art set a run loads, and how far the letterbox may then enlarge the stage.

#include <gtest/gtest.h>

#include "shell/art_set.hpp"

TEST(ArtSet, TheHdSetWhereTheStageWouldBeShownAboveOneAndAQuarter) {
    const struct {
        int width, height;
        double pixelsPerPoint;
        int set;
    } cases[] = {
        {1136, 640, 1, 1},     // the stage's own size
        {1920, 1080, 1, 2},    // fullscreen on 1080p: 1.6875
        {2272, 1280, 1, 2},    // exactly twice the stage
        {1420, 800, 1, 1},     // exactly 1.25
        {1421, 801, 1, 2},     // just above
        {4000, 700, 1, 1},     // the height decides: 1.09
        {2532, 1170, 3, 2},    // a phone held sideways, 844x390 points: 1.83
        {844, 390, 1, 1},      // the same phone's points on a screen of one pixel a point
        {1136, 640, 2, 1},     // a HiDPI screen with a window of the stage's pixels
        {2560, 1600, 0.5, 1},  // a large window of points that are half a pixel: the HD set would show at 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(art_set::choose(c.width, c.height, c.pixelsPerPoint), c.set)
            << c.width << "x" << c.height << " at " << c.pixelsPerPoint;
}

TEST(ArtSet, EachSetIsShownAtMostAtItsOwnResolutionAndHasItsOwnFolder) {
    EXPECT_EQ(art_set::largestScale(1, 1), 1);
    EXPECT_EQ(art_set::largestScale(2, 1), 2);
    EXPECT_EQ(art_set::largestScale(2, 3), 6);
    EXPECT_EQ(art_set::root("assets", 1), "assets");
    EXPECT_EQ(art_set::root("assets", 2), "assets/hd");
}
