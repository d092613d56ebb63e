#include "engine/assets/asset_pack.hpp"

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <tuple>

#include <unistd.h>

#include "engine/assets/atlas.hpp"
#include "engine/core/fatal.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/platform/headless/headless_audio_device.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/renderer.hpp"

namespace {

namespace fs = std::filesystem;
using engine::AssetLoader;
using engine::AssetPack;

struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ThrowingFatal {
public:
    ThrowingFatal() : previous_(engine::setFatalHandler([](const std::string& m) { throw FatalError(m); })) {}
    ~ThrowingFatal() { engine::setFatalHandler(previous_); }

private:
    engine::FatalHandler previous_;
};

struct Rgba {
    std::uint8_t r, g, b, a;
};

std::vector<std::uint8_t> pngOf(int width, int height, const std::function<Rgba(int, int)>& pixel) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
        }
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            auto* bytes = static_cast<std::uint8_t*>(data);
            static_cast<std::vector<std::uint8_t>*>(out)->insert(
                static_cast<std::vector<std::uint8_t>*>(out)->end(), bytes, bytes + size);
        },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

std::vector<std::uint8_t> solidPng(int width, int height, Rgba colour) {
    return pngOf(width, height, [colour](int, int) { return colour; });
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// A glyph "A" on page 0 and "B" on page 1, each page 8x8.
constexpr std::string_view kTwoPageFont =
    "info face=\"Tiny\" size=8\n"
    "common lineHeight=8 base=6 scaleW=8 scaleH=8 pages=2\n"
    "page id=0 file=\"tiny_0.png\"\n"
    "page id=1 file=\"tiny_1.png\"\n"
    "chars count=2\n"
    "char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0\n"
    "char id=66 x=4 y=2 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=1\n";

std::vector<std::uint8_t> fixtureOgg() {
    std::ifstream in(std::string(SB_FIXTURES) + "/assets/beep.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a pack folder file by file and its manifest with the exact byte counts.
class PackFolder {
public:
    explicit PackFolder(std::string name = "game") : name_(std::move(name)) {
        static std::atomic<int> serial{0};
        root_ = fs::temp_directory_path() /
                ("sb_assets_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(root_ / name_);
    }
    ~PackFolder() { fs::remove_all(root_); }

    std::string root() const { return root_.string(); }
    const std::string& name() const { return name_; }

    std::uint64_t write(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        const fs::path target = root_ / name_ / file;
        fs::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return bytes.size();
    }
    void list(const std::string& path, const std::string& file, const std::string& kind,
              std::uint64_t bytes) {
        assets_.push_back({{"path", path}, {"file", file}, {"kind", kind}, {"bytes", bytes}});
    }
    void image(const std::string& path, const std::vector<std::uint8_t>& png) {
        list(path, path + ".png", "image", write(path + ".png", png));
    }
    void sound(const std::string& path, const std::string& extension,
               const std::vector<std::uint8_t>& bytes) {
        list(path, path + "." + extension, "sound", write(path + "." + extension, bytes));
    }
    void twoPageFont(const std::string& path) {
        const std::string folder = fs::path(path).parent_path().string() + "/";
        std::uint64_t bytes = write(path + ".fnt", bytesOf(kTwoPageFont));
        bytes += write(folder + "tiny_0.png", solidPng(8, 8, {255, 255, 255, 255}));
        bytes += write(folder + "tiny_1.png", solidPng(8, 8, {255, 255, 255, 128}));
        list(path, path + ".fnt", "font", bytes);
    }
    void writeManifest() {
        const nlohmann::json manifest = {{"pack", name_}, {"assets", assets_}};
        const std::string text = manifest.dump(1);
        write("manifest.json", bytesOf(text));
    }
    std::uint64_t listedBytes() const {
        std::uint64_t total = 0;
        for (const auto& a : assets_) total += a["bytes"].get<std::uint64_t>();
        return total;
    }

private:
    fs::path root_;
    std::string name_;
    nlohmann::json assets_ = nlohmann::json::array();
};

// A renderer that keeps every uploaded page's pixels.
class PageRenderer final : public engine::Renderer {
public:
    struct Page {
        int width, height;
        std::vector<std::uint8_t> rgba;
    };
    std::map<engine::TextureHandle, Page> live;

    engine::TextureHandle createTexture(int width, int height, const std::uint8_t* rgba) override {
        live[++last_] = {width, height, {rgba, rgba + static_cast<std::size_t>(width) * height * 4}};
        return last_;
    }
    void destroyTexture(engine::TextureHandle texture) override { live.erase(texture); }
    void beginFrame(int, int) override {}
    void setClip(const std::optional<engine::IntRect>&) override {}
    void drawTriangles(engine::TextureHandle, std::span<const engine::Vertex>, std::span<const int>,
                       engine::BlendMode) override {}
    void endFrame() override {}
    bool readPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    int drawCalls() const override { return 0; }

    Rgba pixel(const engine::Texture& t, int x, int y) const {
        const Page& page = live.at(t.page);
        const std::size_t at =
            (static_cast<std::size_t>(t.y + y) * page.width + static_cast<std::size_t>(t.x + x)) * 4;
        return {page.rgba[at], page.rgba[at + 1], page.rgba[at + 2], page.rgba[at + 3]};
    }

private:
    engine::TextureHandle last_ = 0;
};

// Files from disk, PNGs through stb, background jobs on real threads; reads may be slowed at random to shake
// the worker's timing.
class TestPlatform final : public engine::Platform {
public:
    ~TestPlatform() override {
        for (auto& t : threads_) t.join();
    }

    PageRenderer pages;
    engine::HeadlessAudioDevice sound;
    std::mutex readsMutex;
    std::vector<std::thread::id> readThreads;
    std::optional<std::mt19937> jitter;

    engine::Renderer& renderer() override { return pages; }
    engine::AudioDevice& audio() override { return sound; }
    int windowWidth() const override { return 1136; }
    int windowHeight() const override { return 640; }

    bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) override {
        {
            std::lock_guard lock(readsMutex);
            readThreads.push_back(std::this_thread::get_id());
            if (jitter) std::this_thread::sleep_for(std::chrono::microseconds((*jitter)() % 3000));
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    bool decodeImage(const std::vector<std::uint8_t>& bytes, engine::DecodedImage& image) override {
        int channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &image.width,
                                                &image.height, &channels, 4);
        if (!pixels) return false;
        image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
        stbi_image_free(pixels);
        return true;
    }
    bool savePng(const std::string&, int, int, const std::vector<std::uint8_t>&) override { return false; }
    void runInBackground(std::function<void()> job) override { threads_.emplace_back(std::move(job)); }

private:
    std::vector<std::thread> threads_;
};

// The engine's side of the loader: tasks posted from any thread run on the test's thread between "frames".
class MainThread {
public:
    engine::AssetLoader::Host host(engine::Platform& platform, engine::Audio& audio) {
        return {platform, audio, [this](std::function<void()> task) {
                    std::lock_guard lock(mutex_);
                    tasks_.push_back(std::move(task));
                }};
    }
    void frame() {
        std::vector<std::function<void()>> running;
        {
            std::lock_guard lock(mutex_);
            running.swap(tasks_);
        }
        for (auto& task : running) task();
        ++frames;
    }
    int frames = 0;

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

struct Observed {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    std::vector<int> progressFrames;
    std::vector<std::thread::id> callbackThreads;
    std::unique_ptr<AssetPack> pack;
    int completedFrame = -1;
};

AssetLoader::Callbacks observe(Observed& seen, const MainThread& main) {
    return {[&seen, &main](std::uint64_t loaded, std::uint64_t total) {
                seen.progress.emplace_back(loaded, total);
                seen.progressFrames.push_back(main.frames);
                seen.callbackThreads.push_back(std::this_thread::get_id());
            },
            [&seen, &main](std::unique_ptr<AssetPack> pack) {
                seen.pack = std::move(pack);
                seen.completedFrame = main.frames;
                seen.callbackThreads.push_back(std::this_thread::get_id());
            }};
}

// Runs frames until the pack is in; gives up (and fails) after a generous while rather than hang.
void runUntilComplete(MainThread& main, const Observed& seen) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!seen.pack && std::chrono::steady_clock::now() < giveUp) {
        main.frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(seen.pack) << "the load never completed";
}

void writeMixedPack(PackFolder& folder) {
    folder.image("gui/red", solidPng(6, 4, {255, 0, 0, 255}));
    folder.image("gui/glass", solidPng(5, 7, {0, 0, 255, 100}));
    folder.image("tanks/hero_1", pngOf(20, 10, [](int x, int y) {
                     return Rgba{std::uint8_t(x * 10), std::uint8_t(y * 20), 7, 255};
                 }));
    folder.twoPageFont("fonts/tiny");
    folder.sound("sounds/beep", "ogg", fixtureOgg());
    folder.writeManifest();
}

class AssetLoaderTest : public ::testing::Test {
protected:
    void TearDown() override { AssetLoader::setDeterministic(false); }

    TestPlatform platform;
    engine::Audio audio{platform.sound};
    MainThread main;
};

TEST_F(AssetLoaderTest, ProgressRisesToTheTotalAndEverythingArrivesOnTheMainThread) {
    PackFolder folder;
    writeMixedPack(folder);
    Observed seen;
    auto loader = AssetLoader::start(main.host(platform, audio), folder.root(), "game", observe(seen, main));
    runUntilComplete(main, seen);

    const std::uint64_t total = folder.listedBytes();
    ASSERT_EQ(seen.progress.size(), 5u);  // one report a file
    for (std::size_t i = 1; i < seen.progress.size(); ++i)
        EXPECT_GT(seen.progress[i].first, seen.progress[i - 1].first);
    for (const auto& [loaded, reportedTotal] : seen.progress) EXPECT_EQ(reportedTotal, total);
    EXPECT_EQ(seen.progress.back().first, total);
    EXPECT_EQ(seen.pack->totalBytes(), total);

    for (const auto& id : seen.callbackThreads) EXPECT_EQ(id, std::this_thread::get_id());
    for (const auto& id : platform.readThreads)
        EXPECT_NE(id, std::this_thread::get_id()) << "a file was read on the main thread";
}

TEST_F(AssetLoaderTest, DeterministicDeliveryIsTheSameWhateverTheWorkerTiming) {
    AssetLoader::setDeterministic(true);
    PackFolder folder;
    for (int i = 0; i < 12; ++i)
        folder.image("effects/explosion_" + std::to_string(i), solidPng(4 + i, 4, {9, 9, 9, 255}));
    folder.writeManifest();

    const auto run = [&](unsigned seed) {
        TestPlatform slowed;
        slowed.jitter.emplace(seed);
        engine::Audio slowedAudio(slowed.sound);
        MainThread frames;
        Observed seen;
        auto loader = AssetLoader::start(frames.host(slowed, slowedAudio), folder.root(), "game",
                                         observe(seen, frames));
        runUntilComplete(frames, seen);
        return std::make_tuple(seen.progress, seen.progressFrames, seen.completedFrame);
    };
    const auto first = run(1);
    const auto second = run(2);
    EXPECT_EQ(first, second);
    // The bar visibly moves: reports are spread over several frames before the pack completes.
    const auto& frames = std::get<1>(first);
    EXPECT_GT(frames.back() - frames.front(), 2);
    EXPECT_GT(std::get<2>(first), frames.back());
}

TEST_F(AssetLoaderTest, AFaultOfThePackStopsWithOneMessageNamingPackAndPath) {
    ThrowingFatal throwing;
    struct Case {
        const char* what;
        std::function<void(PackFolder&)> make;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"a listed file is missing",
         [](PackFolder& f) {
             f.image("gui/red", solidPng(2, 2, {1, 2, 3, 255}));
             f.list("gui/missing", "gui/missing.png", "image", 10);
             f.writeManifest();
         },
         {"pack 'game'", "cannot read", "'gui/missing'", "gui/missing.png"}},
        {"an image does not decode",
         [](PackFolder& f) {
             f.list("gui/x", "gui/x.png", "image", f.write("gui/x.png", bytesOf("not a png at all")));
             f.writeManifest();
         },
         {"pack 'game'", "cannot decode 'gui/x' (gui/x.png)"}},
        {"an image breaks off after its header",
         [](PackFolder& f) {
             std::vector<std::uint8_t> png = solidPng(16, 16, {1, 2, 3, 255});
             png.resize(40);
             f.list("gui/cut", "gui/cut.png", "image", f.write("gui/cut.png", png));
             f.writeManifest();
         },
         {"pack 'game'", "cannot decode 'gui/cut' (gui/cut.png)"}},
        {"a sound does not decode",
         [](PackFolder& f) {
             f.list("sounds/none", "sounds/none.ogg", "sound", f.write("sounds/none.ogg", {}));
             f.writeManifest();
         },
         {"pack 'game'", "cannot decode 'sounds/none' (sounds/none.ogg)"}},
        {"a font page is missing",
         [](PackFolder& f) {
             f.list("fonts/tiny", "fonts/tiny.fnt", "font", f.write("fonts/tiny.fnt", bytesOf(kTwoPageFont)));
             f.writeManifest();
         },
         {"pack 'game'", "'fonts/tiny'", "fonts/tiny_0.png"}},
        {"a font does not parse",
         [](PackFolder& f) {
             f.list("fonts/bad", "fonts/bad.fnt", "font", f.write("fonts/bad.fnt", bytesOf("char id=1\n")));
             f.writeManifest();
         },
         {"pack 'game'", "cannot decode 'fonts/bad' (fonts/bad.fnt)"}},
        {"the manifest does not parse",
         [](PackFolder& f) { f.write("manifest.json", bytesOf("{\"pack\": \"game\", \"assets\": [")); },
         {"pack 'game'", "manifest does not parse", "manifest.json"}},
        {"the manifest is missing", [](PackFolder&) {}, {"pack 'game'", "manifest", "manifest.json"}},
        {"the manifest lacks a field",
         [](PackFolder& f) {
             f.write("manifest.json", bytesOf(R"({"pack": "game", "assets": [{"path": "gui/a"}]})"));
         },
         {"pack 'game'", "manifest does not parse"}},
        {"a file's size is not a count of bytes",
         [](PackFolder& f) {
             f.write("manifest.json", bytesOf(R"({"pack": "game", "assets": [{"path": "gui/a", "file": "gui/a.png",
                                                  "kind": "image", "bytes": 2.5e76}]})"));
         },
         {"pack 'game'", "manifest does not parse", "'gui/a' gives its bytes as 2.5e+76"}},
        {"a file's size is negative",
         [](PackFolder& f) {
             f.write("manifest.json", bytesOf(R"({"pack": "game", "assets": [{"path": "gui/a", "file": "gui/a.png",
                                                  "kind": "image", "bytes": -3}]})"));
         },
         {"pack 'game'", "'gui/a' gives its bytes as -3"}},
        {"the manifest is another pack's",
         [](PackFolder& f) { f.write("manifest.json", bytesOf(R"({"pack": "bootstrap", "assets": []})")); },
         {"pack 'game'", "bootstrap"}},
        {"a file lies outside the pack",
         [](PackFolder& f) {
             f.list("gui/escape", "../../etc/passwd", "image", 10);
             f.writeManifest();
         },
         {"pack 'game'", "gui/escape", "outside the pack"}},
        {"a sound comes in no playable encoding",
         [](PackFolder& f) {
             f.sound("sounds/shoot", "m4a", bytesOf("aac"));
             f.writeManifest();
         },
         {"pack 'game'", "sounds/shoot", "m4a"}},
        {"an image is listed twice",
         [](PackFolder& f) {
             f.image("gui/red", solidPng(2, 2, {1, 2, 3, 255}));
             f.image("gui/red", solidPng(2, 2, {1, 2, 3, 255}));
             f.writeManifest();
         },
         {"pack 'game'", "'gui/red' is listed twice"}},
    };
    for (const Case& c : cases) {
        PackFolder folder;
        c.make(folder);
        try {
            AssetLoader::loadNow(platform, audio, folder.root(), "game");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const FatalError& e) {
            for (const auto& part : c.mentions)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(AssetLoaderTest, AWorkerFailureIsReportedOnTheMainThread) {
    ThrowingFatal throwing;
    PackFolder folder;
    folder.list("gui/missing", "gui/missing.png", "image", 10);
    folder.writeManifest();
    Observed seen;
    auto loader = AssetLoader::start(main.host(platform, audio), folder.root(), "game", observe(seen, main));
    std::string message;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (message.empty() && std::chrono::steady_clock::now() < giveUp) {
        try {
            main.frame();
        } catch (const FatalError& e) {
            message = e.what();
        }
    }
    EXPECT_NE(message.find("'gui/missing' (gui/missing.png)"), std::string::npos) << message;
    EXPECT_FALSE(seen.pack);
}

TEST_F(AssetLoaderTest, DroppingTheHandleAbandonsTheLoad) {
    PackFolder folder;
    writeMixedPack(folder);
    platform.jitter.emplace(5);
    Observed seen;
    auto loader = AssetLoader::start(main.host(platform, audio), folder.root(), "game", observe(seen, main));
    loader.reset();
    for (int i = 0; i < 50; ++i) main.frame();
    EXPECT_TRUE(seen.progress.empty() && !seen.pack);
}

TEST_F(AssetLoaderTest, ImagesShareAtlasPagesWithoutOverlapAndKnowWhetherTheyAreOpaque) {
    PackFolder folder;
    writeMixedPack(folder);
    const auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");

    const engine::Texture& red = pack->image("gui/red");
    const engine::Texture& glass = pack->image("gui/glass");
    const engine::Texture& hero = pack->image("tanks/hero_1");
    EXPECT_EQ(red.page, glass.page);
    EXPECT_EQ(platform.pages.live.size(), 1u) << "every small image and both font pages fit one page";
    EXPECT_EQ((std::pair{red.width, red.height}), (std::pair{6, 4}));
    EXPECT_TRUE(red.opaque);
    EXPECT_FALSE(glass.opaque);
    EXPECT_TRUE(hero.opaque);

    // Regions, framed by their borders, never overlap and lie on the page.
    const std::vector<const engine::Texture*> all = {&red, &glass, &hero, pack->font("fonts/tiny").pages[0],
                                                     pack->font("fonts/tiny").pages[1]};
    for (const auto* a : all) {
        EXPECT_GE(a->x, engine::kAtlasBorder);
        EXPECT_LE(a->x + a->storedWidth() + engine::kAtlasBorder, a->pageWidth);
        EXPECT_LE(a->y + a->storedHeight() + engine::kAtlasBorder, a->pageHeight);
        for (const auto* b : all) {
            if (a == b) continue;
            const bool apart =
                a->x + a->storedWidth() + engine::kAtlasBorder <= b->x - engine::kAtlasBorder ||
                b->x + b->storedWidth() + engine::kAtlasBorder <= a->x - engine::kAtlasBorder ||
                a->y + a->storedHeight() + engine::kAtlasBorder <= b->y - engine::kAtlasBorder ||
                b->y + b->storedHeight() + engine::kAtlasBorder <= a->y - engine::kAtlasBorder;
            EXPECT_TRUE(apart) << a->path << " overlaps " << b->path;
        }
    }

    // The pixels are the image's, and the border repeats its edges, corners included.
    const auto same = [](Rgba p, Rgba q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; };
    for (int y = -1; y <= hero.height; ++y)
        for (int x = -1; x <= hero.width; ++x) {
            const int cx = std::clamp(x, 0, hero.width - 1), cy = std::clamp(y, 0, hero.height - 1);
            const Rgba expected{std::uint8_t(cx * 10), std::uint8_t(cy * 20), 7, 255};
            ASSERT_TRUE(same(platform.pages.pixel(hero, x, y), expected)) << x << "," << y;
        }
}

TEST_F(AssetLoaderTest, TransparentMarginsAreLeftOffThePageButTheNaturalSizeStays) {
    PackFolder folder;
    // A 3x2 visible block at (5, 4) in a 12x10 image; an image with nothing visible; an untrimmable one.
    const auto block = [](int x, int y) {
        const bool inside = x >= 5 && x < 8 && y >= 4 && y < 6;
        return inside ? Rgba{std::uint8_t(x * 20), std::uint8_t(y * 30), 9, 200} : Rgba{0, 0, 0, 0};
    };
    folder.image("fx/flash", pngOf(12, 10, block));
    folder.image("fx/empty", solidPng(7, 3, {0, 0, 0, 0}));
    folder.image("gui/red", solidPng(6, 4, {255, 0, 0, 255}));
    folder.writeManifest();
    const auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");

    const struct {
        const char* path;
        int width, height, trimX, trimY, storedWidth, storedHeight;
    } cases[] = {
        {"fx/flash", 12, 10, 4, 3, 5, 4},  // a transparent pixel kept round the block for filtering
        {"fx/empty", 7, 3, 0, 0, 1, 1},
        {"gui/red", 6, 4, 0, 0, 6, 4},
    };
    for (const auto& c : cases) {
        const engine::Texture& t = pack->image(c.path);
        EXPECT_EQ((std::pair{t.width, t.height}), (std::pair{c.width, c.height})) << c.path;
        EXPECT_EQ((std::pair{t.trimX, t.trimY}), (std::pair{c.trimX, c.trimY})) << c.path;
        EXPECT_EQ((std::pair{t.storedWidth(), t.storedHeight()}), (std::pair{c.storedWidth, c.storedHeight}))
            << c.path;
    }

    // The stored pixels are the image's own at the trim offset.
    const engine::Texture& flash = pack->image("fx/flash");
    const auto same = [](Rgba p, Rgba q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; };
    for (int y = 0; y < flash.storedHeight(); ++y)
        for (int x = 0; x < flash.storedWidth(); ++x)
            ASSERT_TRUE(same(platform.pages.pixel(flash, x, y), block(x + flash.trimX, y + flash.trimY)))
                << x << "," << y;
}

TEST_F(AssetLoaderTest, PackFreesItsPagesWhenDestroyed) {
    PackFolder folder;
    writeMixedPack(folder);
    auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");
    EXPECT_EQ(platform.pages.live.size(), pack->pages().size());
    pack.reset();
    EXPECT_TRUE(platform.pages.live.empty());
}

TEST(AtlasLayout, SpillsOntoMorePagesAndGivesAnOversizedImageItsOwn) {
    std::vector<engine::ImageSize> sizes(7, {900, 900});
    sizes.push_back({3000, 40});
    const engine::AtlasLayout layout = engine::layoutAtlas(sizes);

    // Four 902-px framed squares fit a 2048 page, so seven need two pages; the wide strip has a third.
    ASSERT_EQ(layout.pages.size(), 3u);
    const auto& strip = layout.placements.back();
    EXPECT_EQ(layout.pages[static_cast<std::size_t>(strip.page)].width, 3000 + 2 * engine::kAtlasBorder);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NE(layout.placements[i].page, strip.page);
        const auto& page = layout.pages[static_cast<std::size_t>(layout.placements[i].page)];
        EXPECT_LE(page.width, engine::kAtlasPageSize);
        EXPECT_LE(page.height, engine::kAtlasPageSize);
        for (std::size_t j = 0; j < i; ++j) {
            const auto& a = layout.placements[i];
            const auto& b = layout.placements[j];
            if (a.page != b.page) continue;
            EXPECT_TRUE(std::abs(a.x - b.x) >= 902 || std::abs(a.y - b.y) >= 902) << i << "," << j;
        }
    }
}

TEST_F(AssetLoaderTest, FontPagesResolveToTheirAtlasRegions) {
    PackFolder folder;
    writeMixedPack(folder);
    const auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");
    const engine::BitmapFont& font = pack->font("fonts/tiny");

    ASSERT_EQ(font.pages.size(), 2u);
    for (const engine::Texture* page : font.pages) {
        ASSERT_NE(page, nullptr);
        EXPECT_EQ((std::pair{page->width, page->height}), (std::pair{8, 8}));
        EXPECT_TRUE(platform.pages.live.contains(page->page));
    }
    EXPECT_EQ(font.pages[0]->path, "fonts/tiny_0.png");
    EXPECT_TRUE(font.pages[0]->opaque);
    EXPECT_FALSE(font.pages[1]->opaque);
    EXPECT_EQ(font.glyph('B')->page, 1);
    EXPECT_EQ(font.path, "fonts/tiny");
    EXPECT_FALSE(pack->hasImage("fonts/tiny_0")) << "a font page is no image of the pack";
}

TEST_F(AssetLoaderTest, ASoundIsLoadedInTheFirstEncodingTheDeviceCanPlay) {
    PackFolder folder;
    // The .m4a is listed first and not even on disk: reading it would fail the load.
    folder.list("sounds/shoot", "sounds/shoot.m4a", "sound", 999);
    folder.sound("sounds/shoot", "ogg", fixtureOgg());
    folder.sound("sounds/shoot", "wav", bytesOf("never read"));
    folder.writeManifest();
    const auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");

    EXPECT_EQ(pack->totalBytes(), fixtureOgg().size()) << "only the chosen encoding counts";
    engine::Sound& shoot = pack->sound("sounds/shoot");
    EXPECT_NEAR(platform.sound.duration(shoot.handle()), 0.25, 0.001) << "the OGG was decoded";
    shoot.play(0.5);
    ASSERT_EQ(platform.sound.starts().size(), 1u);
    EXPECT_EQ(platform.sound.starts()[0].path, "sounds/shoot");
}

TEST_F(AssetLoaderTest, AnEmptyPackCompletesWithNoProgress) {
    PackFolder folder;
    folder.writeManifest();
    Observed seen;
    auto loader = AssetLoader::start(main.host(platform, audio), folder.root(), "game", observe(seen, main));
    runUntilComplete(main, seen);
    EXPECT_TRUE(seen.progress.empty());
    EXPECT_EQ(seen.pack->totalBytes(), 0u);
}

TEST_F(AssetLoaderTest, AskingForAPathThePackLacksIsFatalAndNamesIt) {
    ThrowingFatal throwing;
    PackFolder folder;
    writeMixedPack(folder);
    const auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");
    const std::pair<std::function<void()>, std::string> lookups[] = {
        {[&] { pack->image("gui/absent"); }, "pack 'game' has no image 'gui/absent'"},
        {[&] { pack->image("gui/red.png"); }, "pack 'game' has no image 'gui/red.png'"},
        {[&] { pack->font("fonts/absent"); }, "pack 'game' has no font 'fonts/absent'"},
        {[&] { pack->sound("sounds/absent"); }, "pack 'game' has no sound 'sounds/absent'"},
    };
    for (const auto& [lookup, message] : lookups) {
        try {
            lookup();
            ADD_FAILURE() << "found: " << message;
        } catch (const FatalError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    EXPECT_TRUE(pack->hasImage("gui/red") && pack->hasFont("fonts/tiny") && pack->hasSound("sounds/beep"));
}

TEST(AssetLoaderEngine, LoadsInTheBackgroundAndDeliversWithinFrames) {
    PackFolder folder;
    writeMixedPack(folder);
    engine::HeadlessPlatform platform;
    engine::Engine engine(platform);
    bool inFrame = false;
    std::vector<bool> progressInFrame;
    std::unique_ptr<AssetPack> pack;
    auto loader =
        AssetLoader::start(engine, folder.root(), "game",
                           {[&](std::uint64_t, std::uint64_t) { progressInFrame.push_back(inFrame); },
                            [&](std::unique_ptr<AssetPack> loaded) {
                                EXPECT_TRUE(inFrame);
                                pack = std::move(loaded);
                            }});

    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pack && std::chrono::steady_clock::now() < giveUp) {
        inFrame = true;
        engine.frame(1.0 / 60);
        inFrame = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(pack);
    EXPECT_EQ(progressInFrame, std::vector<bool>(5, true)) << "between frames, never from the worker";
    const engine::Texture& hero = pack->image("tanks/hero_1");
    const auto* page = platform.recorder().texture(hero.page);
    ASSERT_NE(page, nullptr) << "uploaded to the platform's renderer";
    EXPECT_EQ((std::pair{page->width, page->height}), (std::pair{hero.pageWidth, hero.pageHeight}));
    pack->sound("sounds/beep").play();
    EXPECT_EQ(platform.audioDevice().starts().back().path, "sounds/beep");
}

}  // namespace
