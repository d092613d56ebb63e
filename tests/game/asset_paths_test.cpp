// The generated packs against every asset path the game names: present, of the right kind, the size the
// manifest claims, decodable, and laid out so that the game's fixed positions fit the pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/software_mixer.hpp"
#include "engine/audio/vorbis_decoder.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "units/tank_geometry.hpp"

namespace {

namespace fs = std::filesystem;

// Where a picture lies on its page and where that stored region belongs in the picture's natural
// size. With trim (10, 5) and a natural size of 100 x 80, a stored region of 60 x 40 fills columns
// 10 to 69 and rows 5 to 44, and the rest is transparent.
struct Frame {
    int page = 0, x = 0, y = 0, width = 0, height = 0;  // the stored region on its page
    int trimLeft = 0, trimTop = 0, naturalWidth = 0, naturalHeight = 0;
};

// One asset of the manifest. Which fields are filled depends on the kind: an image has no file of
// its own and lives on a page, a sound has a file but no frame, and a font has both, the file
// being its description and the frame its glyph picture. Fields that do not apply keep their
// defaults.
struct Entry {
    std::string file;  // fonts and sounds
    std::string kind;
    std::uintmax_t bytes = 0;
    Frame frame;  // images and fonts
};

struct Page {
    std::string file;
    int width = 0, height = 0;
    std::uintmax_t bytes = 0;
};

// A pack as its manifest describes it. Entries are a multimap because one path may stand for
// assets of several kinds, so a lookup needs the kind as well; the sorting by path is what lets
// the HD test walk two packs side by side.
struct Pack {
    fs::path folder;
    std::vector<Page> pages;
    std::multimap<std::string, Entry> entries;

    // Looks through the entries that share the path for the first of the wanted kind. The pointer
    // goes into the pack itself, so it is good for as long as the pack lives; null means that the
    // pack has no such asset.
    const Entry* find(const std::string& path, const std::string& kind) const {
        auto [first, last] = entries.equal_range(path);
        for (auto it = first; it != last; ++it)
            if (it->second.kind == kind) return &it->second;
        return nullptr;
    }
};

// Reads a manifest without touching the files it lists. Keys read with at throw when they are
// absent, as parse does on a missing or broken file, which fails the calling test; file, bytes and
// frame are optional and fall back to empty values.
Pack loadPack(const fs::path& root, const std::string& name) {
    Pack pack;
    pack.folder = root / name;
    std::ifstream in(pack.folder / "manifest.json");
    nlohmann::json manifest = nlohmann::json::parse(in);
    EXPECT_EQ(manifest.at("pack"), name);
    for (const auto& p : manifest.at("pages"))
        pack.pages.push_back({p.at("file").get<std::string>(), p.at("width").get<int>(), p.at("height").get<int>(),
                              p.at("bytes").get<std::uintmax_t>()});
    for (const auto& a : manifest.at("assets")) {
        Entry e{a.value("file", std::string()),
                a.at("kind").get<std::string>(),
                a.value("bytes", std::uintmax_t{0}),
                {}};
        if (a.contains("frame")) {
            const auto& f = a.at("frame");
            // The arrays go by position: rect is x, y, width, height, trim is left and top, size
            // is width and height. The braces below follow the order of Frame's fields, which must
            // not be rearranged alone.
            const auto rect = f.at("rect").get<std::vector<int>>(), trim = f.at("trim").get<std::vector<int>>(),
                       size = f.at("size").get<std::vector<int>>();
            e.frame = {
                f.at("page").get<int>(), rect[0], rect[1], rect[2], rect[3], trim[0], trim[1], size[0], size[1]};
        }
        pack.entries.emplace(a.at("path").get<std::string>(), e);
    }
    return pack;
}

const Pack& gamePack() {
    // Read once, on first use, and kept until the program ends, so references and Entry pointers
    // taken from it stay good across tests.
    static const Pack pack = loadPack(SB_ASSET_DIR, "game");
    return pack;
}

const Pack& bootstrapPack() {
    static const Pack pack = loadPack(SB_ASSET_DIR, "bootstrap");
    return pack;
}

// The HD set: the same packs drawn at twice the resolution.
const Pack& hdGamePack() {
    static const Pack pack = loadPack(fs::path(SB_ASSET_DIR) / "hd", "game");
    return pack;
}

const Pack& hdBootstrapPack() {
    static const Pack pack = loadPack(fs::path(SB_ASSET_DIR) / "hd", "bootstrap");
    return pack;
}

std::string readFile(const fs::path& file) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string and no error, so callers have to notice by the size or by a failing decode.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

engine::DecodedImage decode(const fs::path& file) {
    static engine::HeadlessPlatform platform;
    std::string bytes = readFile(file);
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    engine::DecodedImage image;
    EXPECT_TRUE(platform.decodeImage(data, image)) << file;
    return image;
}

const engine::DecodedImage& pageOf(const Pack& pack, int index) {
    // Pages are decoded once, since pictures share them. The key is the full path and not the
    // page's name, because the two sets use the same page names in different folders. References
    // into a std::map stay valid when more pages are added.
    static std::map<fs::path, engine::DecodedImage> cache;
    const fs::path file = pack.folder / pack.pages.at(static_cast<std::size_t>(index)).file;
    auto it = cache.find(file);
    if (it == cache.end()) it = cache.emplace(file, decode(file)).first;
    return it->second;
}

// A picture as the game sees it: its stored region back at its place in its natural size.
engine::DecodedImage picture(const Pack& pack, const Entry& e) {
    const Frame& f = e.frame;
    const engine::DecodedImage& page = pageOf(pack, f.page);
    engine::DecodedImage image{f.naturalWidth, f.naturalHeight, {}};
    // Zeros make the picture fully transparent first, so what lies outside the stored region needs
    // no further work. The cast comes before the multiplication to have the size worked out in
    // size_t and not in int.
    image.rgba.resize(static_cast<std::size_t>(f.naturalWidth) * f.naturalHeight * 4, 0);
    // Copies the region with its four channels. With the region at x 100 on the page and a left
    // trim of 4, its first column goes from page column 100 to picture column 4; a pixel's bytes
    // start at (row * width + column) * 4 in both.
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            for (int c = 0; c < 4; ++c)
                image.rgba[(static_cast<std::size_t>(y + f.trimTop) * f.naturalWidth + x + f.trimLeft) * 4 + c] =
                    page.rgba[(static_cast<std::size_t>(y + f.y) * page.width + x + f.x) * 4 + c];
    return image;
}

// Builds a picture of the normal set once and keeps it. A path that the pack lacks is cached as an
// empty image, so a test that asks for its size fails on the numbers instead of following a null
// pointer.
const engine::DecodedImage& gameImage(const std::string& path) {
    static std::map<std::string, engine::DecodedImage> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        const Entry* e = gamePack().find(path, "image");
        it = cache.emplace(path, e ? picture(gamePack(), *e) : engine::DecodedImage{}).first;
    }
    return it->second;
}

int alphaAt(const engine::DecodedImage& image, double x, double y) {
    // Floor and not a bare cast, which rounds toward zero: -0.5 has to become -1 and count as
    // outside, where a cast would give column 0. Points outside the picture read as transparent,
    // so a muzzle at the very edge still has clear space beyond it.
    int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
    if (px < 0 || py < 0 || px >= image.width || py >= image.height) return 0;
    return image.rgba[static_cast<std::size_t>((py * image.width + px) * 4 + 3)];
}

struct Named {
    std::string path;
    std::string kind;
};

std::vector<Named> frames(const std::string& prefix, int count) {
    std::vector<Named> out;
    for (int i = 1; i <= count; ++i) out.push_back({prefix + std::to_string(i), "image"});
    return out;
}

// Every path of the game pack that the game asks for, animation frames expanded.
std::vector<Named> gameAssets() {
    std::vector<Named> all;
    auto images = [&](std::initializer_list<const char*> paths) {
        for (const char* p : paths) all.push_back({p, "image"});
    };
    auto add = [&](const std::vector<Named>& more) { all.insert(all.end(), more.begin(), more.end()); };
    // These strings are keys that have to match the manifest letter for letter, so spellings such
    // as rigth, buton and forse_field must not be tidied up here alone.
    images({"backs/back_1_left", "backs/back_1_right", "backs/back_tanks_2_left", "backs/back_tanks_2_rigth",
            "backs/back_tanks_3_left", "backs/back_tanks_3_rigth"});
    for (const char* f : {"award_font", "blue_font", "coin_button", "crit_font", "damage_font", "gray_font",
                          "or_font_32", "time_font", "white_36", "white_font"})
        all.push_back({std::string("fonts/") + f, "font"});
    images({"gui/main_1",
            "gui/button_angar",
            "gui/button_back",
            "gui/rank/new_rank",
            "gui/attention",
            "gui/button_mute",
            "gui/button_sound",
            "gui/skill_1",
            "gui/skill_2",
            "gui/skill_3",
            "gui/skill_black_1",
            "gui/skill_black_2",
            "gui/skill_black_3",
            "gui/skill_lock",
            "gui/money_window",
            "gui/coin_icon",
            "gui/boss/boss",
            "gui/boss/boss_bar_back",
            "gui/boss/boss_bar_front",
            "gui/bars/hp_3",
            "gui/bars/hp_4",
            "gui/boss/hp_back",
            "gui/boss/hp_front",
            "gui/button_money",
            "gui/button_money_inactive",
            "gui/angar/back_angar_1",
            "gui/angar/back_angar_2",
            "gui/angar/lite",
            "gui/angar/upgrade",
            "gui/angar/upgrade_main",
            "gui/angar/unlock_panel",
            "gui/angar/tank_black_1",
            "gui/angar/tank_black_2",
            "gui/angar/unlock_buton",
            "gui/angar/unlock_buton_1"});
    images({"main_screen/main_back_left", "main_screen/main_back_right", "main_screen/tank",
            "main_screen/play_button", "main_screen/more_button", "main_screen/sound_button",
            "main_screen/mute_sound"});
    add(frames("ranks/rank_", 10));
    images({"ranks/gui_tanks_rank", "ranks/rank_window", "ranks/yes_left_button", "ranks/no_right_button",
            "ranks/yes_white_left_button", "ranks/yes_button", "ranks/points", "ranks/icon_1", "ranks/icon_2",
            "ranks/icon_3", "ranks/plus", "ranks/minus", "ranks/current_mark"});
    for (const char* s :
         {"btn_click", "defence_line", "def_field", "explosion", "repair", "rocket_fall", "shoot",
          "shoot_mashinegun", "tap_hit", "coins", "purchase", "boss_arrival", "area_cleared", "promotion"})
        all.push_back({std::string("sounds/") + s, "sound"});
    add(frames("tanks/hero_", 3));
    add(frames("tanks/tank_", 11));
    add(frames("tanks/boss_", 5));
    images({"tanks/shadow_small", "tanks/scrap_small", "tanks/scrap_big"});
    images({"tutorials/girl", "tutorials/mind", "tutorials/welcome_text", "tutorials/enemy", "tutorials/skills",
            "tutorials/upgrade_text", "tutorials/when_text", "tutorials/click_text"});
    add(frames("tutorials/finger/finger_", 20));
    images({"weapons/rocket", "effects/crit"});
    add(frames("effects/machine_gun/MG_", 3));
    add(frames("effects/gun/gun_", 25));
    add(frames("effects/repair/repair_", 30));
    add(frames("effects/forse_field/forse_field_", 41));
    add(frames("effects/explosion/expl_", 19));
    add(frames("effects/gear/gear_", 20));
    add(frames("effects/click/click_", 4));
    add(frames("effects/big_explosion/explosion_", 19));
    return all;
}

const std::vector<Named> kBootstrapAssets = {{"loading_back", "image"}, {"bar_back", "image"},
                                             {"bar_front", "image"},    {"hero_1", "image"},
                                             {"loading_text", "image"}, {"empty", "sound"}};

// ASSERT leaves this function at the first missing path, so later ones of the same list go
// unreported, though the caller still goes on to its next pack. For images being listed is enough
// here, as their pixels are on pages that other tests read.
void expectPresent(const Pack& pack, const std::vector<Named>& wanted) {
    for (const Named& n : wanted) {
        const Entry* e = pack.find(n.path, n.kind);
        ASSERT_NE(e, nullptr) << n.path << " (" << n.kind << ") is missing";
        if (n.kind != "image") {
            EXPECT_TRUE(fs::exists(pack.folder / e->file)) << e->file;
        }
    }
}

struct FontInfo {
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
    std::map<int, std::map<std::string, int>> chars;
    int kernings = 0;
};

int field(const std::string& line, const std::string& key) {
    // The space before the key makes sure that a whole key is matched, and the 2 steps over that
    // space and the equals sign. In a line with " x=12 y=7" the key x leads to 12, where atoi
    // stops at the first character that is not a digit. A missing key gives -1.
    auto at = line.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 2);
}

FontInfo parseFont(const fs::path& fnt) {
    FontInfo info;
    std::istringstream lines(readFile(fnt));
    std::string line;
    while (std::getline(lines, line)) {
        // rfind with position 0 tests for a prefix. The trailing space in the prefixes matters: a
        // line that starts with chars or kernings, the counts in this format, is not taken for a
        // single char or kerning.
        if (line.rfind("common ", 0) == 0) {
            info.lineHeight = field(line, "lineHeight");
            info.base = field(line, "base");
            info.scaleW = field(line, "scaleW");
            info.scaleH = field(line, "scaleH");
        } else if (line.rfind("char ", 0) == 0) {
            auto& c = info.chars[field(line, "id")];
            for (const char* k : {"x", "y", "width", "height", "xoffset", "yoffset", "xadvance", "page"})
                c[k] = field(line, k);
        } else if (line.rfind("kerning ", 0) == 0) {
            ++info.kernings;
        }
    }
    return info;
}

}  // namespace

TEST(AssetPacks, EveryAssetTheGameNamesIsInItsPack) {
    expectPresent(gamePack(), gameAssets());
    expectPresent(bootstrapPack(), kBootstrapAssets);
}

TEST(AssetPacks, ManifestBytesAreTheFilesOnDisk) {
    for (const Pack* pack : {&gamePack(), &bootstrapPack()}) {
        std::set<fs::path> listed;
        const auto check = [&](const std::string& file, std::uintmax_t bytes) {
            // ASSERT returns from the lambda alone: a missing file is reported, its size is not
            // asked for, and the loop goes on to the next one.
            ASSERT_TRUE(fs::exists(pack->folder / file)) << file;
            EXPECT_EQ(fs::file_size(pack->folder / file), bytes) << file;
            listed.insert(fs::weakly_canonical(pack->folder / file));
        };
        for (const Page& page : pack->pages) check(page.file, page.bytes);
        for (const auto& [path, e] : pack->entries)
            if (e.kind != "image") check(e.file, e.bytes);
        // Nothing stale lies in a pack folder: every file is a page, a font's description, a sound or the
        // manifest.
        for (const auto& file : fs::recursive_directory_iterator(pack->folder)) {
            if (!file.is_regular_file() || file.path().filename() == "manifest.json") continue;
            EXPECT_TRUE(listed.count(fs::weakly_canonical(file.path()))) << file.path() << " is not listed";
        }
    }
}

TEST(AssetPacks, FramesLieOnTheirPagesApartWithTheirBorders) {
    for (const Pack* pack : {&gamePack(), &bootstrapPack()}) {
        std::map<int, std::vector<std::pair<std::string, Frame>>> onPage;
        for (const auto& [path, e] : pack->entries) {
            if (e.kind == "sound") continue;
            const Frame& f = e.frame;
            ASSERT_LT(static_cast<std::size_t>(f.page), pack->pages.size()) << path;
            const Page& page = pack->pages[static_cast<std::size_t>(f.page)];
            EXPECT_LE(page.width, 2048) << page.file;
            EXPECT_LE(page.height, 2048) << page.file;
            // Leaves room for one pixel of border on each side: on a page 2048 wide, a frame at x
            // 1 may be at most 2046 wide, as 1 + 2046 + 1 is 2048.
            EXPECT_TRUE(f.x >= 1 && f.y >= 1 && f.x + f.width + 1 <= page.width &&
                        f.y + f.height + 1 <= page.height)
                << path << " and its border leave " << page.file;
            onPage[f.page].emplace_back(path, f);
        }
        for (const auto& [page, frames] : onPage)
            for (std::size_t i = 0; i < frames.size(); ++i)
                for (std::size_t j = i + 1; j < frames.size(); ++j) {
                    const Frame &a = frames[i].second, &b = frames[j].second;
                    // Two frames are apart when their bordered boxes miss each other in at least
                    // one direction. A frame at x 1 and 10 wide has its border in column 11, so a
                    // neighbour to its right, whose own border comes first, can start at 13 at the
                    // earliest.
                    const bool apart = a.x + a.width + 1 <= b.x - 1 || b.x + b.width + 1 <= a.x - 1 ||
                                       a.y + a.height + 1 <= b.y - 1 || b.y + b.height + 1 <= a.y - 1;
                    EXPECT_TRUE(apart) << frames[i].first << " overlaps " << frames[j].first;
                }
    }
}

TEST(AssetPacks, ImagesDecodeAndAreNotBlank) {
    for (const Pack* pack : {&gamePack(), &bootstrapPack()})
        for (const auto& [path, e] : pack->entries) {
            if (e.kind != "image") continue;
            engine::DecodedImage image = picture(*pack, e);
            ASSERT_GT(image.width, 0) << path;
            bool anyVisible = false;
            for (std::size_t i = 0; i < image.rgba.size(); i += 4)
                anyVisible = anyVisible || image.rgba[i + 3] > 0;
            EXPECT_TRUE(anyVisible) << path << " is fully transparent";
        }
}

TEST(AssetPacks, AnimationFramesShareOneSize) {
    const std::pair<const char*, int> animations[] = {{"effects/machine_gun/MG_", 3},
                                                      {"effects/gun/gun_", 25},
                                                      {"effects/repair/repair_", 30},
                                                      {"effects/forse_field/forse_field_", 41},
                                                      {"effects/explosion/expl_", 19},
                                                      {"effects/gear/gear_", 20},
                                                      {"effects/click/click_", 4},
                                                      {"tutorials/finger/finger_", 20},
                                                      {"effects/big_explosion/explosion_", 19}};
    for (const auto& [prefix, count] : animations) {
        const engine::DecodedImage& first = gameImage(std::string(prefix) + "1");
        for (int i = 2; i <= count; ++i) {
            const engine::DecodedImage& frame = gameImage(std::string(prefix) + std::to_string(i));
            EXPECT_EQ(frame.width, first.width) << prefix << i;
            EXPECT_EQ(frame.height, first.height) << prefix << i;
        }
    }
}

TEST(AssetPacks, PicturesFitTheirFixedPlaces) {
    struct Size {
        const char* path;
        int width, height;
    };
    // Halves of the stage and strips that the game places edge to edge.
    const Size exact[] = {{"gui/main_1", 568, 152},
                          {"backs/back_1_left", 568, 640},
                          {"backs/back_1_right", 568, 640},
                          {"backs/back_tanks_2_left", 568, 640},
                          {"backs/back_tanks_2_rigth", 568, 640},
                          {"backs/back_tanks_3_left", 568, 640},
                          {"backs/back_tanks_3_rigth", 568, 640},
                          {"main_screen/main_back_left", 568, 640},
                          {"main_screen/main_back_right", 568, 640},
                          {"gui/angar/upgrade_main", 568, 358},
                          {"gui/angar/back_angar_1", 568, 140},
                          {"gui/angar/back_angar_2", 568, 140}};
    // Sizes have to match exactly here, since two halves of 568 make up the stage's 1136 and a
    // picture a pixel short would leave a gap; the checks after this loop ask whether a part fits
    // into its place.
    for (const Size& s : exact) {
        const engine::DecodedImage& image = gameImage(s.path);
        EXPECT_EQ(image.width, s.width) << s.path;
        EXPECT_EQ(image.height, s.height) << s.path;
    }
    // The rank windows hold three point panels at x 20, 220, 420 and insignia columns at 42 + 110 k.
    const auto& window = gameImage("ranks/rank_window");
    EXPECT_LE(420 + gameImage("ranks/points").width, window.width);
    EXPECT_LE(42 + 4 * 110 + gameImage("ranks/rank_10").width, window.width);
    // The buttons are centred at y 360, so their top edge is half their height above it, and the
    // insignia and the point panels have to end before that.
    EXPECT_LE(110 + 100 + gameImage("ranks/rank_10").height, 360 - gameImage("ranks/yes_button").height / 2);
    EXPECT_LE(160 + gameImage("ranks/points").height, 360 - gameImage("ranks/yes_left_button").height / 2);
    // The price buttons at (224, 82 / 186 / 288) of an upgrade panel lie inside it.
    const auto& panel = gameImage("gui/angar/upgrade");
    EXPECT_LE(224 + gameImage("gui/button_money").width / 2, panel.width);
    EXPECT_LE(288 + gameImage("gui/button_money").height / 2, panel.height);
    // The main panel's parts stay within its strip.
    EXPECT_LE(79 + gameImage("gui/skill_1").height / 2, 152);
    EXPECT_LE(84 + gameImage("gui/button_angar").height / 2, 152);
    // The boss bar, centred at x 568, reaches the boss emblem at x 780.
    EXPECT_GE(568 + gameImage("gui/boss/boss_bar_back").width / 2, 780);
}

// Every tank image has the box the game's table gives it, and every barrel ends where its flash begins: the
// flash frames are drawn from their top-left corner at the gun's point, with the fire starting at a fixed
// origin inside the frame.
TEST(AssetPacks, TanksFitTheGameGeometry) {
    using namespace tank_geometry;
    struct Flash {
        const char* frame;
        const FlashFrame& geometry;
    };
    const Flash cannon{"effects/gun/gun_1", kCannonFlash},
        machineGun{"effects/machine_gun/MG_1", kMachineGunFlash};
    for (const Flash& f : {cannon, machineGun}) {
        const auto& image = gameImage(f.frame);
        EXPECT_EQ(image.width, f.geometry.width) << f.frame;
        EXPECT_EQ(image.height, f.geometry.height) << f.frame;
        // Probes a point 6 px right of the fire's origin, which has to be nearly opaque, above 200
        // of 255. The muzzle checks below build on the same origin, so this ties the number in the
        // table to the picture.
        EXPECT_GT(alphaAt(image, f.geometry.originX + 6, f.geometry.originY), 200)
            << f.frame << " starts elsewhere";
    }

    auto expectBox = [](const std::string& path, int width, int height) {
        const auto& image = gameImage(path);
        EXPECT_EQ(image.width, width) << path;
        EXPECT_EQ(image.height, height) << path;
    };
    // A boss may fire from ports over its own hull, so only its barrels are checked, not the space beyond.
    auto expectMuzzle = [](const std::string& path, const GunSpec& g, bool clearBeyond) {
        // The muzzle is the gun's point plus the fire's origin, turned and scaled with the gun.
        // For a gun at (100, 50) with scale 1 and an origin of (0, 10), no rotation gives (100,
        // 60) and 90 degrees gives (90, 50).
        const FlashFrame& o = flashOf(g.kind);
        double a = g.rotation * M_PI / 180, c = std::cos(a), s = std::sin(a);
        double tipX = g.x + g.scale * (o.originX * c - o.originY * s);
        double tipY = g.y + g.scale * (o.originX * s + o.originY * c);
        const auto& image = gameImage(path);
        // The unit vector (c, s) points along the barrel, so 3 px back from the tip has to be
        // solid and 5 px ahead almost clear. The pixels in between are not checked, so the edge
        // may fall anywhere among them.
        EXPECT_GT(alphaAt(image, tipX - 3 * c, tipY - 3 * s), 200) << path << " has no barrel at the muzzle";
        if (clearBeyond) {
            EXPECT_LT(alphaAt(image, tipX + 5 * c, tipY + 5 * s), 60) << path << "'s barrel runs past the muzzle";
        }
    };
    for (const Hull& h : kEnemyHulls) expectBox("tanks/tank_" + std::to_string(h.owner), h.width, h.height);
    for (const Hull& h : kBossHulls) expectBox("tanks/boss_" + std::to_string(h.owner), h.width, h.height);
    for (const GunSpec& g : kEnemyGuns) expectMuzzle("tanks/tank_" + std::to_string(g.owner), g, true);
    for (const GunSpec& g : kBossGuns) expectMuzzle("tanks/boss_" + std::to_string(g.owner), g, false);

    // A player tank's gun point is relative to its shadow's centre; the image stands on the shadow with its
    // anchor at (h / 2, h), so the point moves into the image by the shadow's centre there.
    const auto& shadow = gameImage("tanks/shadow_small");
    EXPECT_EQ(shadow.width, kShadowWidth);
    EXPECT_EQ(shadow.height, kShadowHeight);
    for (const HeroSpec& h : kHeroes) {
        const std::string path = "tanks/hero_" + std::to_string(h.id);
        expectBox(path, h.width, h.height);
        // The anchor stands at tankOffset along the shadow and at height / 2 in the image, so
        // subtracting the one and adding the other moves from shadow to image. With a shadow 100
        // wide, an offset of 20 and a height of 80, the shadow's centre falls at 50 - 20 + 40 = 70
        // in the image.
        double centreX = kShadowWidth / 2.0 - h.tankOffset + h.height / 2.0, centreY = h.height;
        expectMuzzle(path, {h.id, h.kind, h.interval, centreX + h.gunX, centreY + h.gunY}, true);
    }
}

TEST(AssetPacks, FontsHoldTheGlyphsTheGameShows) {
    const std::string shown = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz :/+.-!?,'%";
    for (const auto& [path, e] : gamePack().entries) {
        if (e.kind != "font") continue;
        FontInfo font = parseFont(gamePack().folder / e.file);
        EXPECT_GT(font.lineHeight, 0) << path;
        EXPECT_GT(font.base, 0) << path;
        EXPECT_LE(font.base, font.lineHeight) << path;
        // A font's page is itself a picture on the pack's page, so it is put together first; the
        // glyph coordinates in the description count from its own corner and not from the pack
        // page's.
        engine::DecodedImage page = picture(gamePack(), e);
        EXPECT_EQ(page.width, font.scaleW) << path;
        EXPECT_EQ(page.height, font.scaleH) << path;
        for (char ch : shown) {
            auto it = font.chars.find(static_cast<unsigned char>(ch));
            ASSERT_NE(it, font.chars.end()) << path << " lacks '" << ch << "'";
            auto& c = it->second;
            EXPECT_GT(c["xadvance"], 0) << path << " '" << ch << "'";
            EXPECT_LE(c["x"] + c["width"], page.width) << path << " '" << ch << "'";
            EXPECT_LE(c["y"] + c["height"], page.height) << path << " '" << ch << "'";
            EXPECT_EQ(c["page"], 0);
            if (ch != ' ') {
                EXPECT_GT(c["width"], 0) << path << " '" << ch << "'";
                // The glyph's box holds ink: the colour is baked into the page.
                int ink = 0;
                // Takes the strongest alpha in the box; a glyph that is merely declared, or whose
                // box points at an empty spot, stays at 0.
                for (int y = c["y"]; y < c["y"] + c["height"]; ++y)
                    for (int x = c["x"]; x < c["x"] + c["width"]; ++x) ink = std::max(ink, alphaAt(page, x, y));
                EXPECT_GT(ink, 200) << path << " '" << ch << "'";
            }
        }
        EXPECT_GT(font.kernings, 0) << path << " has no kerning pairs";
    }
}

// The effects at the mixer's 44.1 kHz; the music at 24 kHz, which the mixer plays at its own rate.
TEST(AssetPacks, SoundsAreOggVorbisAtTheirRates) {
    for (const Pack* pack : {&gamePack(), &bootstrapPack()})
        for (const auto& [path, e] : pack->entries) {
            if (e.kind != "sound") continue;
            std::string bytes = readFile(pack->folder / e.file);
            ASSERT_GT(bytes.size(), 58u) << path;
            EXPECT_EQ(bytes.substr(0, 4), "OggS") << path;
            // The identification header follows the first page's header and segment table.
            std::size_t id = 27 + static_cast<unsigned char>(bytes[26]);
            ASSERT_EQ(bytes.substr(id, 7), std::string("\x01vorbis", 7)) << path;
            auto u8 = [&](std::size_t i) {
                // A plain char may be negative, and the byte 0xAC of 44100 would then fill the
                // upper bits with ones; going through unsigned char prevents it.
                return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
            };
            // Least significant byte first: 44100 is 0xAC44 and is stored as 44 AC 00 00.
            std::uint32_t rate = u8(id + 12) | u8(id + 13) << 8 | u8(id + 14) << 16 | u8(id + 15) << 24;
            EXPECT_EQ(rate, path == "sounds/defence_line" ? 24000u : 44100u) << path;
            EXPECT_TRUE(u8(id + 11) == 1 || u8(id + 11) == 2) << path;
        }
}

TEST(AssetPacks, MusicLoopsForAtLeastThirtySeconds) {
    const Entry* music = gamePack().find("sounds/defence_line", "sound");
    ASSERT_NE(music, nullptr);
    std::string bytes = readFile(gamePack().folder / music->file);
    // The last page's granule position is the stream's length in samples.
    std::size_t last = bytes.rfind("OggS");
    ASSERT_NE(last, std::string::npos);
    std::uint64_t granule = 0;
    // The position is eight bytes from offset 6 of the page header, least significant first, so
    // the loop runs from the last byte down and shifts each earlier one in below.
    for (int i = 7; i >= 0; --i) granule = granule << 8 | static_cast<unsigned char>(bytes[last + 6 + i]);
    // Counted per channel at 24000 a second, thirty seconds are 720000; the divisor is a double so
    // that the fraction is kept.
    EXPECT_GE(granule / 24000.0, 30.0);
}

// The music is decoded as it plays, and a stream's next pass starts over from the file: what the player hears
// at the loop's seam is the last frame of one decode followed by the first of the next. There the wave moves no
// more than twice as far from one sample to the next as it typically does.
TEST(AssetPacks, TheMusicIsStreamedAndItsLoopSeamHasNoJump) {
    const Entry* music = gamePack().find("sounds/defence_line", "sound");
    ASSERT_NE(music, nullptr);
    const std::string text = readFile(gamePack().folder / music->file);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_TRUE(engine::SoftwareMixer::streams(bytes));

    engine::VorbisStream stream;
    ASSERT_TRUE(stream.open(bytes));
    const auto width = static_cast<std::size_t>(stream.channels());
    std::vector<float> block(4096 * width), last(width);
    double steps = 0;
    std::size_t frames = 0;
    for (int got; (got = stream.read(block.data(), 4096)) > 0;)
        for (std::size_t f = 0; f < static_cast<std::size_t>(got); ++f, ++frames)
            for (std::size_t c = 0; c < width; ++c) {
                const float sample = block[f * width + c];
                // The first frame has none before it to compare with. The steps are added up
                // without their sign, or rises and falls would cancel out.
                if (frames > 0) steps += std::fabs(sample - last[c]);
                // Once the loop is over, this is the stream's final frame, which the seam check
                // below needs.
                last[c] = sample;
            }
    ASSERT_GT(frames, 44100u);
    // N frames have N - 1 steps in each channel: 3 stereo frames give 2 * 2 = 4.
    const double typical = steps / static_cast<double>((frames - 1) * width);
    ASSERT_TRUE(stream.rewind());
    // One frame is enough: it overwrites the start of the block with the first sample of each
    // channel, the one that follows last when the music loops.
    ASSERT_EQ(stream.read(block.data(), 1), 1);
    for (std::size_t c = 0; c < width; ++c)
        EXPECT_LE(std::fabs(block[c] - last[c]), 2 * typical) << "channel " << c << ", typical step " << typical;
}

TEST(AssetPacks, TheHdSetIsEveryPictureAtTwiceThePixelsInTheSamePlaces) {
    const std::pair<const Pack*, const Pack*> sets[] = {{&gamePack(), &hdGamePack()},
                                                        {&bootstrapPack(), &hdBootstrapPack()}};
    for (const auto& [one, two] : sets) {
        EXPECT_EQ(nlohmann::json::parse(readFile(two->folder / "manifest.json")).at("scale"), 2);
        ASSERT_EQ(two->pages.size(), one->pages.size()) << two->folder;
        for (std::size_t p = 0; p < one->pages.size(); ++p) {
            EXPECT_EQ(two->pages[p].file, one->pages[p].file);
            EXPECT_EQ((std::pair{two->pages[p].width, two->pages[p].height}),
                      (std::pair{2 * one->pages[p].width, 2 * one->pages[p].height}))
                << two->pages[p].file;
        }
        // The loop below advances both iterators but tests one of them for its end, so equal sizes
        // have to be certain before it starts.
        ASSERT_EQ(two->entries.size(), one->entries.size()) << two->folder;
        // Both maps are sorted by path, and entries with the same path keep the order in which
        // they were added, so the two manifests have to list the kinds of one path in the same
        // order.
        for (auto a = one->entries.begin(), b = two->entries.begin(); a != one->entries.end(); ++a, ++b) {
            const auto& [path, e] = *a;
            ASSERT_EQ(b->first, path);
            ASSERT_EQ(b->second.kind, e.kind) << path;
            if (e.kind == "sound") {
                EXPECT_EQ(readFile(two->folder / b->second.file), readFile(one->folder / e.file)) << path;
                continue;
            }
            // Natural size, trim and place all doubled: the same anchors and boxes in stage pixels.
            const Frame &f = e.frame, &g = b->second.frame;
            EXPECT_EQ(g.page, f.page) << path;
            EXPECT_EQ(
                (std::tuple{g.x, g.y, g.width, g.height, g.trimLeft, g.trimTop, g.naturalWidth, g.naturalHeight}),
                (std::tuple{2 * f.x, 2 * f.y, 2 * f.width, 2 * f.height, 2 * f.trimLeft, 2 * f.trimTop,
                            2 * f.naturalWidth, 2 * f.naturalHeight}))
                << path;
            if (e.kind != "font") continue;
            // Every metric of the font doubled, so that text lays out alike in both sets.
            const FontInfo x = parseFont(one->folder / e.file), y = parseFont(two->folder / b->second.file);
            // The number of kerning pairs is a count and not a length, so it stays the same while
            // the sizes double.
            EXPECT_EQ((std::tuple{y.lineHeight, y.base, y.scaleW, y.scaleH, y.kernings}),
                      (std::tuple{2 * x.lineHeight, 2 * x.base, 2 * x.scaleW, 2 * x.scaleH, x.kernings}))
                << path;
            ASSERT_EQ(y.chars.size(), x.chars.size()) << path;
            // With the sizes equal, looking each code up with at is enough to show that both fonts
            // have the same characters. A doubled field missing from both would read -1 in each
            // and fail, as -2 is expected.
            for (const auto& [id, c] : x.chars)
                for (const auto& [key, v] : c)
                    EXPECT_EQ(y.chars.at(id).at(key), key == "page" ? v : 2 * v) << path << " char " << id << key;
        }
    }
}
