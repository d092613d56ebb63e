/*
 * Checks how a remembered window placement is fitted to the screens now present, and how a
 * placement is kept in a JSON settings file. Fitting is called as a plain function on numbers, so
 * no window is opened. The file tests write into a temporary folder and expect nothing back from a
 * missing, damaged or oversized file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/sdl/window_placement.hpp"

using engine::ScreenArea;
using engine::WindowPlacement;

namespace {

namespace fs = std::filesystem;

// Gives each test a new folder, so the settings file does not exist until the test writes it.
class WindowSettingsFile : public ::testing::Test {
protected:
    WindowSettingsFile() {
        std::string pattern = (fs::temp_directory_path() / "sb_window_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
    }
    ~WindowSettingsFile() override { fs::remove_all(folder_); }

    std::string file() const { return (folder_ / "settings.json").string(); }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the test reads it.
    void writeText(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }

private:
    fs::path folder_;
};

}  // namespace

// A laptop's screen at 0,0 with a task bar of 40 below, and a second screen to its right.
TEST(WindowPlacement, RemembersOnAScreenThatStillExistsAndFitsIt) {
    const std::vector<ScreenArea> screens = {{0, 0, 1280, 760}, {1280, 0, 1920, 1080}};
    struct Case {
        const char* what;
        WindowPlacement remembered;
        std::vector<ScreenArea> screens;
        WindowPlacement opens;
    };
    // A window off every screen is centred on the first: (1280 − 1136) / 2 = 72 and (760 − 640) /
    // 2 = 60. One that hangs over the edge moves just far enough: 900 + 400 is 20 past 1280, so x
    // becomes 880, and 500 + 400 is 140 past 760, so y becomes 360. Without screens the placement
    // is returned unchanged.
    const Case cases[] = {
        {"kept on the main screen", {100, 50, 900, 520, false}, screens, {100, 50, 900, 520, false}},
        {"kept on the second screen", {1500, 200, 1136, 640, true}, screens, {1500, 200, 1136, 640, true}},
        {"its screen unplugged: centred on the main one",
         {1500, 200, 1136, 640, false},
         {screens[0]},
         {72, 60, 1136, 640, false}},
        {"far off every screen", {-9000, 9000, 800, 600, false}, screens, {240, 80, 800, 600, false}},
        {"larger than its screen", {10, 10, 2000, 1000, false}, screens, {0, 0, 1280, 760, false}},
        {"hanging over the edge: pulled in", {900, 500, 400, 400, false}, screens, {880, 360, 400, 400, false}},
        {"no screens reported", {-50, -50, 640, 480, false}, {}, {-50, -50, 640, 480, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::fitToScreens(c.remembered, c.screens), c.opens) << c.what;
}

TEST_F(WindowSettingsFile, WritesAndReadsBackThePlacementReplacingTheOldFile) {
    EXPECT_FALSE(engine::readWindowPlacement(file()));
    // A negative position is valid, since a screen can lie to the left of the main one.
    ASSERT_TRUE(engine::writeWindowPlacement(file(), {-20, 35, 900, 520, false}));
    ASSERT_TRUE(engine::writeWindowPlacement(file(), {10, 20, 1136, 640, true}));
    EXPECT_EQ(engine::readWindowPlacement(file()), (WindowPlacement{10, 20, 1136, 640, true}));
    EXPECT_FALSE(fs::exists(file() + ".new"));
}

TEST_F(WindowSettingsFile, IgnoresADamagedFile) {
    // Numbers must be whole and fit their type: 1e12 and 99999999999 are too large for a 32-bit
    // int and must not be cut down to one. A width of 0 and a fullscreen of 1 instead of true are
    // refused too.
    const char* damaged[] = {
        "",
        "{\"window\": {\"x\": 1, \"y\": 2, \"width\": 900, \"height\": 5",  // cut short
        "[1, 2, 3]",
        "{\"window\": {\"x\": 1, \"y\": 2, \"width\": 900, \"height\": 520}}",  // no fullscreen
        "{\"window\": {\"x\": 1, \"y\": 2, \"width\": 0, \"height\": 520, \"fullscreen\": false}}",
        "{\"window\": {\"x\": 1, \"y\": 2, \"width\": 900.5, \"height\": 520, \"fullscreen\": false}}",
        "{\"window\": {\"x\": 1e12, \"y\": 2, \"width\": 900, \"height\": 520, \"fullscreen\": false}}",
        "{\"window\": {\"x\": 1, \"y\": 2, \"width\": 99999999999, \"height\": 520, \"fullscreen\": false}}",
        "{\"window\": {\"x\": 1, \"y\": 2, \"width\": 900, \"height\": 520, \"fullscreen\": 1}}",
        "\x89PNG\r\n\x1a\n binary junk",
    };
    for (const char* text : damaged) {
        writeText(text);
        EXPECT_FALSE(engine::readWindowPlacement(file())) << text;
    }
    // Leading spaces are legal in JSON and no field is missing, so this case is about the length
    // alone.
    writeText(std::string(70000, ' ') +
              "{\"window\": {\"x\": 1, \"y\": 2, \"width\": 9, \"height\": 9, \"fullscreen\": false}}");
    EXPECT_FALSE(engine::readWindowPlacement(file())) << "far larger than a settings file";
}
