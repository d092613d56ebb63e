/*
 * Exercises the loading of asset packs, from a manifest on disk to textures, fonts and sounds. A
 * test writes pages, fonts and sounds into a temporary folder and then the manifest, which lists
 * what was added before it. The folder is loaded either at once with loadNow, which throws a
 * pack's fault to its caller, or in the background with start, whose jobs run on real threads and
 * post tasks that run when the test calls frame(). The test platform's renderer keeps page pixels
 * in memory, so regions, releases and restores can be compared byte for byte.
 */
#include "engine/assets/asset_pack.hpp"
#include "engine/assets/manifest.hpp"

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
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>

#include <unistd.h>

#include "engine/core/fatal.hpp"
#include "engine/platform/headless/headless_audio_device.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/renderer.hpp"
#include "engine/runtime/engine.hpp"

namespace {

namespace fs = std::filesystem;
using engine::AssetLoader;
using engine::AssetPack;

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Asks `pixel` for each pixel row by row from the top left, the order stb expects, and returns the
// encoded file in memory, so that its byte count can go into a manifest.
std::vector<std::uint8_t> pngOf(int width, int height, const std::function<Rgba(int, int)>& pixel) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
        }
    std::vector<std::uint8_t> png;
    // stb hands the encoded bytes over through an untyped context pointer, here `png`. The
    // callback appends, so the result holds however many pieces the bytes come in. The last
    // argument is the length of a row in bytes: width * 4, as the rows are packed without padding.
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

// No terminating zero is added, so the size is the text's length, as the manifest has to list it.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Lets the googletest checks compare pixels; it is found because it shares its namespace with
// Rgba.
bool operator==(Rgba p, Rgba q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }

// Glyphs "A" and "B" on the font's one 8x8 page.
constexpr std::string_view kTinyFont =
    "info face=\"Tiny\" size=8\n"
    "common lineHeight=8 base=6 scaleW=8 scaleH=8 pages=1\n"
    "page id=0 file=\"tiny.png\"\n"
    "chars count=2\n"
    "char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0\n"
    "char id=66 x=4 y=2 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0\n";

// SB_FIXTURES has to come from the build as the fixture folder. A file that cannot be opened gives
// an empty vector here, which shows later as a sound that does not decode.
std::vector<std::uint8_t> fixtureOgg() {
    std::ifstream in(std::string(SB_FIXTURES) + "/assets/beep.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a picture lies on its page, as the generator writes it.
struct Frame {
    int page = 0;
    // The kept block, in page pixels counted from the page's top left corner.
    int x = 0, y = 0, width = 0, height = 0;
    // Page pixels cut away on each side of the picture before it was placed on the page.
    int trimLeft = 0, trimTop = 0, trimRight = 0, trimBottom = 0;
    bool opaque = false;
};

// The full size is derived from block and trim, so a Frame cannot contradict itself; the test that
// needs a contradiction writes its JSON by hand through assetJson. For kFlash the width is 4 + 5 +
// 3 = 12 and the height 3 + 4 + 3 = 10.
nlohmann::json frameJson(const Frame& f) {
    return {{"page", f.page},
            {"rect", {f.x, f.y, f.width, f.height}},
            {"trim", {f.trimLeft, f.trimTop, f.trimRight, f.trimBottom}},
            {"size", {f.trimLeft + f.width + f.trimRight, f.trimTop + f.height + f.trimBottom}},
            {"opaque", f.opaque}};
}

// Writes a pack folder file by file and its manifest with the exact byte counts.
class PackFolder {
public:
    // The process id and a running number keep apart the folders of test processes running side by
    // side and of several packs in one test. The pack lies in a subfolder named after it, because
    // the loader takes the root and the pack's name separately.
    explicit PackFolder(std::string name = "game") : name_(std::move(name)) {
        static std::atomic<int> serial{0};
        root_ = fs::temp_directory_path() /
                ("sb_assets_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(root_ / name_);
    }
    // In a test on the fixture's platform this runs when the test body ends, before that platform
    // joins its threads, so a load the test abandoned may find its files gone.
    ~PackFolder() { fs::remove_all(root_); }

    std::string root() const { return root_.string(); }
    const std::string& name() const { return name_; }

    // Subfolders named in `file` are made on the way. The returned size is what page, sound and
    // font list in the manifest.
    std::uint64_t write(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        const fs::path target = root_ / name_ / file;
        fs::create_directories(target.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(target, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return bytes.size();
    }
    // A page as listed, whatever lies in its file; its index.
    int listPage(const std::string& file, int width, int height, std::uint64_t bytes) {
        pages_.push_back({{"file", file}, {"width", width}, {"height", height}, {"bytes", bytes}});
        // Pages are numbered from 0 in the order they are listed; frames refer to them by this
        // number.
        return static_cast<int>(pages_.size()) - 1;
    }
    int page(const std::string& file, int width, int height, const std::function<Rgba(int, int)>& pixel) {
        return listPage(file, width, height, write(file, pngOf(width, height, pixel)));
    }
    // An image has no file or byte count of its own, as its pixels come with its page.
    void image(const std::string& path, const Frame& frame) {
        assets_.push_back({{"path", path}, {"kind", "image"}, {"frame", frameJson(frame)}});
    }
    // Lists an asset without writing its file, so that a test can list one that is missing, lies
    // outside the pack or must not be read. A font also needs a frame, the place of its glyph
    // page; a sound has none.
    void list(const std::string& path, const std::string& file, const std::string& kind, std::uint64_t bytes,
              std::optional<Frame> frame = std::nullopt) {
        nlohmann::json asset = {{"path", path}, {"kind", kind}, {"file", file}, {"bytes", bytes}};
        if (frame) asset["frame"] = frameJson(*frame);
        assets_.push_back(asset);
    }
    // A second call with the same path and another extension lists a further encoding of the same
    // sound, after the earlier one.
    void sound(const std::string& path, const std::string& extension, const std::vector<std::uint8_t>& bytes) {
        list(path, path + "." + extension, "sound", write(path + "." + extension, bytes));
    }
    // The glyph coordinates in `fnt` count from the corner of the frame `page`, not from the
    // corner of the picture the frame lies on.
    void font(const std::string& path, std::string_view fnt, const Frame& page) {
        list(path, path + ".fnt", "font", write(path + ".fnt", bytesOf(fnt)), page);
    }
    // Takes the entry as it stands, for entries the other helpers cannot produce.
    void assetJson(nlohmann::json asset) { assets_.push_back(std::move(asset)); }
    // Page pixels per stage pixel, written into the manifest when set.
    std::optional<nlohmann::json> scale;
    // Call this after the last page or asset, since later additions do not reach the file. An
    // unset scale leaves the field out rather than writing a default.
    void writeManifest() {
        nlohmann::json manifest = {{"pack", name_}, {"pages", pages_}, {"assets", assets_}};
        if (scale) manifest["scale"] = *scale;
        write("manifest.json", bytesOf(manifest.dump(1)));
    }
    // Entries without a byte count, such as images, add 0. Each listed encoding of a sound is
    // counted, while the loader counts only the one it chose, so the two totals agree only if no
    // sound is listed twice.
    std::uint64_t listedBytes() const {
        std::uint64_t total = 0;
        for (const auto& p : pages_) total += p["bytes"].get<std::uint64_t>();
        for (const auto& a : assets_) total += a.value("bytes", std::uint64_t{0});
        return total;
    }

private:
    fs::path root_;
    std::string name_;
    // An explicit empty array: a default json value is null, and an empty pack has to write [] for
    // its pages and assets.
    nlohmann::json pages_ = nlohmann::json::array();
    nlohmann::json assets_ = nlohmann::json::array();
};

// A renderer that keeps every uploaded page's pixels.
class PageRenderer final : public engine::Renderer {
public:
    struct Page {
        int width, height;
        std::vector<std::uint8_t> rgba;
    };
    // Pages that have their pixels, by handle. A handle is either here or in `released`, and in
    // neither once it is destroyed.
    std::map<engine::TextureHandle, Page> live;
    // Pictures a platform decoded itself, by their id, until they are uploaded; and each upload's source.
    std::map<int, std::vector<std::uint8_t>> held;
    std::map<engine::TextureHandle, PixelSource> sources;

    engine::TextureHandle createTexture(int width, int height, const std::uint8_t* rgba) override {
        // Handles start at 1, because createTextureFromImage returns 0 for a failure. The pixels
        // are copied, so the caller's buffer may go after the call.
        live[++last_] = {width, height, {rgba, rgba + static_cast<std::size_t>(width) * height * 4}};
        return last_;
    }
    // Pages made with a source can be let go: their size is kept while their pixels are gone.
    std::map<engine::TextureHandle, std::pair<int, int>> released;
    bool onDemand = false;
    // Counts the restores that had to fetch pixels; asking for a page that is still live adds
    // nothing.
    int restores = 0;
    // Null pixels make a page that is released from the start: it has a handle and a size, and
    // restoreTexture gets its pixels when they are first needed. With pixels the page is live at
    // once, and the source is kept so that it can be let go later.
    engine::TextureHandle createTexture(int width, int height, const std::uint8_t* rgba,
                                        PixelSource source) override {
        if (!rgba) {
            released[++last_] = {width, height};
        } else {
            createTexture(width, height, rgba);
        }
        // Both branches have advanced last_, so it is the handle of the page just made.
        sources[last_] = std::move(source);
        return last_;
    }
    bool takesPixelsOnDemand() const override { return onDemand; }
    // True means that the page is now without pixels, also when it already was. A live page made
    // without a source stays and gives false, since its pixels could not be had again; so does an
    // unknown handle.
    bool releaseTexture(engine::TextureHandle texture) override {
        const auto page = live.find(texture);
        if (page == live.end() || !sources.contains(texture)) return released.contains(texture);
        released[texture] = {page->second.width, page->second.height};
        live.erase(page);
        return true;
    }
    // True means that the page is live now, either because it was already or because its source
    // has filled `rgba`. If the source fails, the page stays in `released` and a later call can
    // try again.
    bool restoreTexture(engine::TextureHandle texture) override {
        const auto page = released.find(texture);
        if (page == released.end()) return live.contains(texture);
        std::vector<std::uint8_t> rgba;
        // Both ways into `released` come with an entry in `sources`, so at() finds one here.
        if (!sources.at(texture)(rgba)) return false;
        live[texture] = {page->second.first, page->second.second, std::move(rgba)};
        released.erase(page);
        ++restores;
        return true;
    }
    // `image` is an id given out by TestPlatform::readImage. The pixels are moved out of `held`,
    // so an id works once; a second use, or an unknown id, gives 0.
    engine::TextureHandle createTextureFromImage(int width, int height, int image, PixelSource source) override {
        const auto picture = held.find(image);
        if (picture == held.end()) return 0;
        live[++last_] = {width, height, std::move(picture->second)};
        held.erase(picture);
        sources[last_] = std::move(source);
        return last_;
    }
    void destroyTexture(engine::TextureHandle texture) override {
        live.erase(texture);
        released.erase(texture);
    }
    void beginFrame(int, int) override {}
    void setClip(const std::optional<engine::IntRect>&) override {}
    void drawTriangles(engine::TextureHandle, std::span<const engine::Vertex>, std::span<const int>,
                       engine::BlendMode) override {}
    void endFrame() override {}
    bool readPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    int drawCalls() const override { return 0; }

    // x and y count from the corner of the texture's stored block, so t.x and t.y are added first.
    // Pixel (2, 3) of kGlass, at 31, 1 on a page 40 wide, starts at byte ((1 + 3) * 40 + 31 + 2) *
    // 4 = 772. The page has to be live: at() throws for one that was released.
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
    // Jobs may start jobs of their own while the first ones are joined, so join until none is left.
    ~TestPlatform() override {
        // Joining in the destructor's body comes before the members are destroyed, so jobs that
        // are still running can go on using the renderer and the mutexes.
        for (;;) {
            std::vector<std::thread> started;
            {
                std::lock_guard lock(threadsMutex_);
                // The threads are taken out under the lock but joined without it. A job being
                // joined may call runInBackground, which needs the same mutex, and the two would
                // otherwise wait for each other for ever.
                started.swap(threads_);
            }
            if (started.empty()) return;
            for (auto& t : started) t.join();
        }
    }

    PageRenderer pages;
    engine::HeadlessAudioDevice sound;
    // Guards readThreads, readEarly, fetchedFiles, heldOnce_ and the jitter generator, which
    // several workers reach at once.
    std::mutex readsMutex;
    std::vector<std::thread::id> readThreads;
    // Set with a seed to turn on random delays in readFile; unset, reads run at full speed.
    std::optional<std::mt19937> jitter;

    engine::Renderer& renderer() override { return pages; }
    engine::AudioDevice& audio() override { return sound; }
    int windowWidth() const override { return 1136; }
    int windowHeight() const override { return 640; }

    // Called before each read, on the reading thread.
    std::function<void(const std::string& path)> beforeRead;

    bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) override {
        // Called without the lock, so that a test can hold one read back while the others go on.
        if (beforeRead) beforeRead(path);
        {
            std::lock_guard lock(readsMutex);
            readThreads.push_back(std::this_thread::get_id());
            // Keeps what follows "/game/", which is 6 characters long: .../game/pages/a.png gives
            // pages/a.png. This relies on the pack being named "game", PackFolder's default.
            const std::string inPack = path.substr(path.find("/game/") + 6);
            // The files lie on disk the whole time, so an early read would succeed unnoticed; only
            // handOver marks a file as having come in.
            if (fetches && !fetchedFiles.contains(inPack)) readEarly.push_back(inPack);
            // Sleeps 0 to 2999 microseconds with the lock held, so delayed reads also queue up
            // behind one another.
            if (jitter) std::this_thread::sleep_for(std::chrono::microseconds((*jitter)() % 3000));
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    // Counts failed attempts too. It is atomic because pages decode on several workers at once.
    std::atomic<int> decodes{0};
    bool decodeImage(const std::vector<std::uint8_t>& bytes, engine::DecodedImage& image) override {
        ++decodes;
        int channels = 0;
        // The final 4 asks stb for four channels whatever the file holds, so the buffer is width *
        // height * 4 bytes and a picture without alpha becomes opaque. The buffer belongs to stb,
        // so it is copied and then freed.
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &image.width,
                                                &image.height, &channels, 4);
        if (!pixels) return false;
        image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
        stbi_image_free(pixels);
        return true;
    }
    // stb takes the size from the header without decoding the pixels, so a picture that breaks off
    // later still gives one; the damage shows in decodeImage.
    bool readImageSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) override {
        int channels = 0;
        return stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) !=
               0;
    }
    // As a browser does: the first read of a picture gives one the platform decoded and holds, later ones its
    // pixels.
    bool holdsPictures = false;
    bool readImage(const std::string& path, engine::DecodedImage& image) override {
        if (!Platform::readImage(path, image)) return false;
        std::lock_guard lock(readsMutex);
        // insert().second is true only the first time a path is seen. The id is the number of
        // paths seen so far, so ids run 1, 2, 3 and none is 0. The pixels move to the renderer's
        // `held`, which leaves the caller an id and an empty buffer.
        if (holdsPictures && heldOnce_.insert(path).second) {
            image.image = static_cast<int>(heldOnce_.size());
            pages.held[image.image] = std::move(image.rgba);
            image.rgba.clear();
        }
        return true;
    }
    bool savePng(const std::string&, int, int, const std::vector<std::uint8_t>&) override { return false; }

    // As a browser does when `fetches` is set: the files come in when the test hands them over, one by one;
    // a file read before it came in is recorded.
    bool fetches = false;
    std::function<void(std::uint64_t, std::uint64_t)> fetchProgress;
    std::function<void(const std::string&)> fetchArrived;
    std::function<void(bool)> fetchReady;
    std::set<std::string> fetchedFiles;
    std::vector<std::string> readEarly;
    // Keeps the callbacks instead of fetching, for the test to call when it chooses. Returning
    // false leaves the loader to read the files from disk without waiting.
    bool fetchFolder(const std::string&, std::function<void(std::uint64_t, std::uint64_t)> progress,
                     std::function<void(const std::string&)> arrived, std::function<void(bool)> ready) override {
        if (!fetches) return false;
        fetchProgress = std::move(progress);
        fetchArrived = std::move(arrived);
        fetchReady = std::move(ready);
        return true;
    }
    // The file is marked before the loader hears of it, since a worker might read it at once and
    // the read would be recorded as early. The lock is let go before fetchArrived, because a read
    // takes the same mutex.
    void handOver(const std::string& file) {
        {
            std::lock_guard lock(readsMutex);
            fetchedFiles.insert(file);
        }
        fetchArrived(file);
    }
    // Each job gets a thread of its own, joined in the destructor. A job that starts another one
    // waits here only while a thread is being added to the list.
    void runInBackground(std::function<void()> job) override {
        std::lock_guard lock(threadsMutex_);
        threads_.emplace_back(std::move(job));
    }

private:
    std::mutex threadsMutex_;
    std::vector<std::thread> threads_;
    std::set<std::string> heldOnce_;
};

// The engine's side of the loader: tasks posted from any thread run on the test's thread between "frames".
class MainThread {
public:
    // The posting function holds a pointer to this object, so the object must stay where it is for
    // as long as a load may post.
    engine::AssetLoader::Host host(engine::Platform& platform, engine::Audio& audio) {
        return {platform, audio, [this](std::function<void()> task) {
                    std::lock_guard lock(mutex_);
                    tasks_.push_back(std::move(task));
                }};
    }
    // The queue is swapped out under the lock and run without it, so a task may post another; that
    // one waits for the next frame.
    void frame() {
        std::vector<std::function<void()>> running;
        {
            std::lock_guard lock(mutex_);
            running.swap(tasks_);
        }
        // A task that throws ends the frame at once: the exception reaches the caller, the tasks
        // behind it in this batch are dropped and the frame is not counted. Tests that wait for a
        // worker's failure rely on the exception passing through.
        for (auto& task : running) task();
        // Counted after the tasks, so a callback in the very first frame sees 0.
        ++frames;
    }
    int frames = 0;

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

// What the callbacks of one load saw. `progress` and `progressFrames` grow in step,
// `callbackThreads` gets one entry more for the completion, and `completedFrame` stays -1 until
// the pack arrives.
struct Observed {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    std::vector<int> progressFrames;
    std::vector<std::thread::id> callbackThreads;
    std::unique_ptr<AssetPack> pack;
    int completedFrame = -1;
};

// Both arguments are held by reference and have to outlive the load. Everything is only recorded
// here, so that a test can check it after the load is over.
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
        // The pause leaves the workers time to get on; whatever they post meanwhile waits in the
        // queue for the next frame.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(seen.pack) << "the load never completed";
}

// The hero's pixels: a gradient, so that a misplaced region shows.
Rgba heroPixel(int x, int y) { return {std::uint8_t(x * 10), std::uint8_t(y * 20), 7, 255}; }

// Two pages as the generator lays them out: images, one trimmed, on the first; the font's page on the second.
const Frame kHero{0, 1, 1, 20, 10, 0, 0, 0, 0, true};
// The numbers are the page, x, y, width, height, the trim on the left, top, right and bottom, and
// whether the block is opaque.
const Frame kRed{0, 23, 1, 6, 4, 0, 0, 0, 0, true};
const Frame kGlass{0, 31, 1, 5, 7, 0, 0, 0, 0, false};
const Frame kFlash{0, 23, 7, 5, 4, 4, 3, 3, 3, false};  // a 12x10 image of which a 5x4 block is kept
const Frame kFontPage{1, 1, 1, 8, 8, 0, 0, 0, 0, true};

// The ranges below repeat the frames above and have to change together with them: kHero, 20x10 at
// 1, 1, covers x from 1 to 20 and y from 1 to 10. The order of the pages matters too, as the
// frames name them by index. Tests count on exactly four files with a byte count, namely two
// pages, a font and a sound.
void writeMixedPack(PackFolder& folder) {
    folder.page("pages/units_1.png", 40, 16, [](int x, int y) {
        if (x >= 1 && x < 21 && y >= 1 && y < 11) return heroPixel(x - 1, y - 1);
        if (x >= 23 && x < 29 && y >= 1 && y < 5) return Rgba{255, 0, 0, 255};
        if (x >= 31 && x < 36 && y >= 1 && y < 8) return Rgba{0, 0, 255, 100};
        if (x >= 23 && x < 28 && y >= 7 && y < 11) return Rgba{9, 9, 9, 200};
        return Rgba{0, 0, 0, 0};
    });
    folder.page("pages/fonts_1.png", 10, 10, [](int, int) { return Rgba{255, 255, 255, 255}; });
    folder.image("tanks/hero_1", kHero);
    folder.image("gui/red", kRed);
    folder.image("gui/glass", kGlass);
    folder.image("fx/flash", kFlash);
    folder.font("fonts/tiny", kTinyFont, kFontPage);
    folder.sound("sounds/beep", "ogg", fixtureOgg());
    folder.writeManifest();
}

// Each test gets a fresh set. `audio` refers to the platform's sound device, so the platform is
// declared first and destroyed last.
class AssetLoaderTest : public ::testing::Test {
protected:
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
    ASSERT_EQ(seen.progress.size(), 4u);  // one report a file: two pages, the font's description, the sound
    // The comparison is strict: a report that added no bytes would fail here.
    for (std::size_t i = 1; i < seen.progress.size(); ++i)
        EXPECT_GT(seen.progress[i].first, seen.progress[i - 1].first);
    for (const auto& [loaded, reportedTotal] : seen.progress) EXPECT_EQ(reportedTotal, total);
    EXPECT_EQ(seen.progress.back().first, total);
    EXPECT_EQ(seen.pack->totalBytes(), total);

    // Callbacks run inside main.frame() and so on the test's own thread, while reads belong to the
    // jobs that TestPlatform runs on threads of their own.
    for (const auto& id : seen.callbackThreads) EXPECT_EQ(id, std::this_thread::get_id());
    for (const auto& id : platform.readThreads)
        EXPECT_NE(id, std::this_thread::get_id()) << "a file was read on the main thread";
}

TEST_F(AssetLoaderTest, PagesDecodeSideBySideAndEachIsHandedOverOnceDecoded) {
    PackFolder folder;
    const int slow = folder.page("pages/slow.png", 4, 4, [](int, int) { return Rgba{1, 2, 3, 255}; });
    const int fast = folder.page("pages/fast.png", 6, 4, [](int, int) { return Rgba{4, 5, 6, 255}; });
    folder.image("gui/slow", {slow, 0, 0, 4, 4, 0, 0, 0, 0, true});
    folder.image("gui/fast", {fast, 0, 0, 6, 4, 0, 0, 0, 0, true});
    folder.writeManifest();
    // The first page's read waits until the second page has reached the main thread.
    std::atomic<bool> fastArrived{false};
    // Only the read of slow.png waits. If the pages were read one after another in their listed
    // order, the wait would run out after 20 seconds and the first report would be the slow
    // page's, so the checks below would fail instead of the test hanging.
    platform.beforeRead = [&](const std::string& path) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        if (path.ends_with("slow.png"))
            while (!fastArrived && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    Observed seen;
    const std::uint64_t fastBytes = fs::file_size(fs::path(folder.root()) / "game/pages/fast.png");
    auto callbacks = observe(seen, main);
    // The recording callback is kept and called from the wrapper, so `seen` still fills while the
    // wrapper releases the waiting read.
    auto report = callbacks.onProgress;
    callbacks.onProgress = [&](std::uint64_t loaded, std::uint64_t total) {
        report(loaded, total);
        // `loaded` is a running sum, so it equals the fast page's size when that page is the first
        // to arrive. The flag is atomic because it is set on this thread and read on a worker.
        if (loaded == fastBytes) fastArrived = true;
    };
    auto loader = AssetLoader::start(main.host(platform, audio), folder.root(), "game", callbacks);
    runUntilComplete(main, seen);

    ASSERT_EQ(seen.progress.size(), 2u);
    EXPECT_EQ(seen.progress[0].first, fastBytes) << "the second page was uploaded before the first was read";
    EXPECT_EQ(seen.pack->image("gui/fast").width, 6);
}

// A fetched pack is taken file by file as the files come in, never a file before it came in; a deterministic
// load, whose frames must not depend on the network, reads nothing before the whole pack is in.
TEST_F(AssetLoaderTest, AFetchedPackIsTakenAsItsFilesArrive) {
    PackFolder folder;
    writeMixedPack(folder);
    for (const bool deterministic : {false, true}) {
        SCOPED_TRACE(deterministic ? "deterministic" : "as it comes");
        // Each pass has its own platform, so the pages and early reads of one are not counted in
        // the other.
        TestPlatform fetching;
        fetching.fetches = true;
        engine::Audio fetchingAudio(fetching.sound);
        MainThread frames;
        Observed seen;
        AssetLoader::Host host = frames.host(fetching, fetchingAudio);
        host.deterministic = deterministic;
        auto loader = AssetLoader::start(std::move(host), folder.root(), "game", observe(seen, frames));
        // Fifty frames, at least a millisecond apart, give the workers time to read and deliver
        // whatever can be taken from the files that have come in so far.
        const auto settle = [&] {
            for (int i = 0; i < 50; ++i) {
                frames.frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        // The sound and a page before the manifest, as a fetch's lanes may bring them.
        for (const char* file : {"sounds/beep.ogg", "pages/fonts_1.png", "manifest.json", "pages/units_1.png"}) {
            fetching.handOver(file);
            settle();
        }
        // By now the manifest and both pages are in and only the font's description is missing.
        // The ordinary load must have uploaded both pages already, the deterministic one nothing
        // at all.
        EXPECT_EQ(fetching.pages.live.size(), deterministic ? 0u : 2u) << "pages uploaded before the last file";
        EXPECT_FALSE(seen.pack);
        // With the last file handed over the pack is whole, and both kinds of load have to
        // complete without a single read recorded as early.
        fetching.handOver("fonts/tiny.fnt");
        fetching.fetchReady(true);
        runUntilComplete(frames, seen);
        EXPECT_EQ(fetching.readEarly, std::vector<std::string>{});
        EXPECT_EQ(fetching.pages.live.size(), 2u);
        EXPECT_EQ(seen.pack->image("tanks/hero_1").width, 20);
    }
}

TEST_F(AssetLoaderTest, DeterministicDeliveryIsTheSameWhateverTheWorkerTiming) {
    PackFolder folder;
    for (int i = 0; i < 12; ++i) {
        const int page = folder.page("pages/explosion_" + std::to_string(i) + ".png", 4 + i, 4, [](int, int) {
            return Rgba{9, 9, 9, 255};
        });
        folder.image("effects/explosion_" + std::to_string(i), {page, 0, 0, 4 + i, 4, 0, 0, 0, 0, true});
    }
    folder.writeManifest();

    // One load whose reads are delayed at random from `seed`. The result holds the reports, the
    // frame each came in and the frame of completion, so two equal results mean that the length of
    // the reads had no influence on any of them.
    const auto run = [&](unsigned seed) {
        TestPlatform slowed;
        slowed.jitter.emplace(seed);
        engine::Audio slowedAudio(slowed.sound);
        MainThread frames;
        Observed seen;
        AssetLoader::Host host = frames.host(slowed, slowedAudio);
        host.deterministic = true;
        auto loader = AssetLoader::start(std::move(host), folder.root(), "game", observe(seen, frames));
        runUntilComplete(frames, seen);
        return std::make_tuple(seen.progress, seen.progressFrames, seen.completedFrame);
    };
    const auto first = run(1);
    const auto second = run(2);
    EXPECT_EQ(first, second);
    // The bar visibly moves: reports are spread over several frames before the pack completes.
    const auto& frames = std::get<1>(first);
    // The last report has to come at least three frames after the first, and the pack in a later
    // frame than the last report.
    EXPECT_GT(frames.back() - frames.front(), 2);
    EXPECT_GT(std::get<2>(first), frames.back());
}

TEST_F(AssetLoaderTest, AFaultOfThePackStopsWithOneMessageNamingPackAndPath) {
    const auto red = [](int, int) { return Rgba{1, 2, 3, 255}; };
    // A pack of one 4x4 page, with `more` added before the manifest is written.
    const auto onePage = [red](const std::function<void(PackFolder&)>& more) {
        return [red, more](PackFolder& f) {
            f.page("pages/a.png", 4, 4, red);
            more(f);
            f.writeManifest();
        };
    };
    // Writes nothing but the manifest, with its text as given, for manifests that PackFolder would
    // not produce.
    const auto manifest = [](std::string text) {
        return [text](PackFolder& f) { f.write("manifest.json", bytesOf(text)); };
    };
    // `what` labels a failure, `make` fills an empty folder, and each of `mentions` has to occur
    // somewhere in the message.
    struct Case {
        const char* what;
        std::function<void(PackFolder&)> make;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"a page is missing",
         [](PackFolder& f) {
             f.listPage("pages/missing.png", 4, 4, 10);
             f.writeManifest();
         },
         {"pack 'game'", "cannot read", "pages/missing.png"}},
        {"a page does not decode",
         [](PackFolder& f) {
             // The file is written while the arguments are evaluated, so the true byte count is
             // listed and the contents are the only fault.
             f.listPage("pages/x.png", 4, 4, f.write("pages/x.png", bytesOf("not a png at all")));
             f.writeManifest();
         },
         {"pack 'game'", "cannot decode", "pages/x.png"}},
        {"a page breaks off after its header",
         [](PackFolder& f) {
             std::vector<std::uint8_t> png = solidPng(16, 16, {1, 2, 3, 255});
             // The PNG signature takes 8 bytes and the header chunk 25, 33 together. At 40 bytes
             // the size can still be read, but the picture data breaks off, so this reaches the
             // decoding itself.
             png.resize(40);
             f.listPage("pages/cut.png", 16, 16, f.write("pages/cut.png", png));
             f.writeManifest();
         },
         {"pack 'game'", "cannot decode", "pages/cut.png"}},
        {"a page is not the size listed",
         [](PackFolder& f) {
             // The file is a sound 4x4 picture listed as 8x8; a size at odds with the manifest is
             // reported in the same words as a failed decode.
             f.listPage("pages/small.png", 8, 8, f.write("pages/small.png", solidPng(4, 4, {1, 2, 3, 255})));
             f.writeManifest();
         },
         {"pack 'game'", "cannot decode", "pages/small.png"}},
        {"a sound does not decode",
         [](PackFolder& f) {
             // An empty file, listed with the 0 bytes that write returns.
             f.list("sounds/none", "sounds/none.ogg", "sound", f.write("sounds/none.ogg", {}));
             f.writeManifest();
         },
         {"pack 'game'", "cannot decode 'sounds/none' (sounds/none.ogg)"}},
        {"a font's description is missing",
         onePage([](PackFolder& f) {
             // The description is listed but not written. Its frame fits the 4x4 page, so that the
             // missing file is the only fault.
             f.list("fonts/tiny", "fonts/tiny.fnt", "font", 10, Frame{0, 0, 0, 4, 4});
         }),
         {"pack 'game'", "cannot read 'fonts/tiny' (fonts/tiny.fnt)"}},
        {"a font does not parse",
         onePage([](PackFolder& f) {
             f.font("fonts/bad", "char id=1\n", {0, 0, 0, 4, 4});
         }),
         {"pack 'game'", "cannot decode 'fonts/bad' (fonts/bad.fnt)"}},
        {"a glyph lies outside the font's page",
         onePage([](PackFolder& f) {
             f.font("fonts/tiny", kTinyFont, {0, 0, 0, 4, 4});
         }),
         {"pack 'game'", "'fonts/tiny'", "glyph 66 lies outside its page"}},
        {"the manifest does not parse",
         manifest(R"({"pack": "game", "pages": [)"),
         {"pack 'game'", "manifest does not parse", "manifest.json"}},
        {"the manifest is missing", [](PackFolder&) {}, {"pack 'game'", "manifest", "manifest.json"}},
        {"the manifest lacks a field",
         manifest(R"({"pack": "game", "pages": [], "assets": [{"path": "gui/a", "kind": "image"}]})"),
         {"pack 'game'", "manifest does not parse"}},
        {"a file's size is not a count of bytes",
         manifest(R"({"pack": "game", "pages": [], "assets": [{"path": "sounds/a", "file": "sounds/a.ogg",
                                                  "kind": "sound", "bytes": 2.5e76}]})"),
         {"pack 'game'", "manifest does not parse", "'sounds/a' gives its bytes as 2.5e+76"}},
        {"a page's width is beyond an int",
         manifest(R"({"pack": "game", "pages": [{"file": "p.png", "width": 22222222222222222222, "height": 4,
                     "bytes": 3}], "assets": []})"),
         {"pack 'game'", "'p.png' gives 2.222222222222222e+19 where a whole number belongs"}},
        {"a frame reaches past the int limit",
         manifest(R"({"pack": "game", "pages": [{"file": "p.png", "width": 4, "height": 4, "bytes": 3}],
                     "assets": [{"path": "gui/a", "kind": "image", "frame": {"page": 0,
                     "rect": [2147483647, 0, 2, 2], "trim": [0, 0, 0, 0], "size": [2, 2], "opaque": false}}]})"),
         {"pack 'game'", "'gui/a' lies outside its page"}},
        {"a page's size is negative",
         manifest(R"({"pack": "game", "pages": [{"file": "p.png", "width": 4, "height": 4, "bytes": -3}],
                     "assets": []})"),
         {"pack 'game'", "'p.png' gives its bytes as -3"}},
        {"the manifest is another pack's",
         manifest(R"({"pack": "bootstrap", "pages": [], "assets": []})"),
         {"pack 'game'", "bootstrap"}},
        {"a page lies outside the pack",
         [](PackFolder& f) {
             f.listPage("../../etc/passwd", 4, 4, 10);
             f.writeManifest();
         },
         {"pack 'game'", "outside the pack"}},
        {"a sound lies outside the pack",
         [](PackFolder& f) {
             // The rule for page files holds for asset files too: the asset's own path is
             // harmless, but its file climbs out of the folder.
             f.list("sounds/escape", "../escape.ogg", "sound", 10);
             f.writeManifest();
         },
         {"pack 'game'", "sounds/escape", "outside the pack"}},
        {"a frame lies on a page the pack lacks",
         onePage([](PackFolder& f) {
             // Names page 1, while onePage lists only page 0.
             f.image("gui/a", {1, 0, 0, 2, 2});
         }),
         {"pack 'game'", "'gui/a' lies on a page the pack lacks"}},
        {"a frame leaves its page",
         onePage([](PackFolder& f) {
             // Starts at 2 and is 3 wide and high, so it ends at 5 on a page of 4.
             f.image("gui/a", {0, 2, 2, 3, 3});
         }),
         {"pack 'game'", "'gui/a' lies outside its page"}},
        {"a frame's size is at odds with its trim",
         onePage([](PackFolder& f) {
             // A left trim of 1 and a block 2 wide make 3, but the size says 2. frameJson would
             // derive a matching size, so the entry is written out by hand.
             f.assetJson({{"path", "gui/a"},
                          {"kind", "image"},
                          {"frame",
                           {{"page", 0},
                            {"rect", {0, 0, 2, 2}},
                            {"trim", {1, 0, 0, 0}},
                            {"size", {2, 2}},
                            {"opaque", true}}}});
         }),
         {"pack 'game'", "'gui/a' has a frame at odds with its size"}},
        {"a sound comes in no playable encoding",
         [](PackFolder& f) {
             // m4a is the only encoding listed and the headless device does not play it, so there
             // is no other one to fall back on.
             f.sound("sounds/shoot", "m4a", bytesOf("aac"));
             f.writeManifest();
         },
         {"pack 'game'", "sounds/shoot", "m4a"}},
        {"a scale below 1",
         onePage([](PackFolder& f) {
             f.image("gui/a", {0, 0, 0, 2, 2});
             f.scale = 0;
         }),
         {"pack 'game'", "scale of 0"}},
        {"a scale that is no whole number",
         onePage([](PackFolder& f) {
             f.image("gui/a", {0, 0, 0, 2, 2});
             // `scale` is held as plain JSON, so a fraction can be written as easily as a whole
             // number.
             f.scale = 1.5;
         }),
         {"pack 'game'", "1.5"}},
        {"an image of no whole number of stage pixels at its pack's scale",
         onePage([](PackFolder& f) {
             // 3 page pixels at scale 2 would be 1.5 stage pixels.
             f.image("gui/a", {0, 0, 0, 3, 2});
             f.scale = 2;
         }),
         {"pack 'game'", "'gui/a' is no whole number of stage pixels at scale 2"}},
        {"an image is listed twice",
         onePage([](PackFolder& f) {
             f.image("gui/red", {0, 0, 0, 2, 2});
             // The two frames differ, but the path alone identifies an image. For sounds a
             // repeated path is allowed and means another encoding.
             f.image("gui/red", {0, 2, 2, 2, 2});
         }),
         {"pack 'game'", "'gui/red' is listed twice"}},
    };
    for (const Case& c : cases) {
        PackFolder folder;
        c.make(folder);
        // A load that succeeds is a failure of the case. An exception of another type is not
        // caught here and fails the whole test.
        try {
            AssetLoader::loadNow(platform, audio, folder.root(), "game");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const engine::BuildFault& e) {
            for (const auto& part : c.mentions)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(AssetLoaderTest, AWorkerFailureIsReportedOnTheMainThread) {
    PackFolder folder;
    folder.listPage("pages/missing.png", 4, 4, 10);
    folder.writeManifest();
    Observed seen;
    auto loader = AssetLoader::start(main.host(platform, audio), folder.root(), "game", observe(seen, main));
    std::string message;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A fault found on a worker comes out of main.frame() as an exception, so each frame is tried.
    // If none comes within 20 seconds, the message stays empty and the check below fails.
    while (message.empty() && std::chrono::steady_clock::now() < giveUp) {
        try {
            main.frame();
        } catch (const engine::BuildFault& e) {
            message = e.what();
        }
    }
    EXPECT_NE(message.find("pages/missing.png"), std::string::npos) << message;
    EXPECT_FALSE(seen.pack);
}

TEST_F(AssetLoaderTest, DroppingTheHandleAbandonsTheLoad) {
    PackFolder folder;
    writeMixedPack(folder);
    // Slows the reads, so that files are likely still being read when the handle goes.
    platform.jitter.emplace(5);
    Observed seen;
    auto loader = AssetLoader::start(main.host(platform, audio), folder.root(), "game", observe(seen, main));
    // No frame has run yet, so nothing can have been delivered. Tasks the workers post in spite of
    // this still run in the frames below, and must not reach the callbacks.
    loader.reset();
    for (int i = 0; i < 50; ++i) main.frame();
    EXPECT_TRUE(seen.progress.empty() && !seen.pack);
}

TEST_F(AssetLoaderTest, ImagesAreTheRegionsTheManifestGivesWithTheirNaturalSizeAndTrim) {
    PackFolder folder;
    writeMixedPack(folder);
    const auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");
    ASSERT_EQ(platform.pages.live.size(), 2u) << "the pages as they are, no atlas built";

    const struct {
        const char* path;
        Frame frame;
    } cases[] = {{"tanks/hero_1", kHero}, {"gui/red", kRed}, {"gui/glass", kGlass}, {"fx/flash", kFlash}};
    for (const auto& [path, f] : cases) {
        const engine::Texture& t = pack->image(path);
        EXPECT_EQ(t.page, pack->pages()[0]) << path;
        EXPECT_EQ((std::pair{t.pageWidth, t.pageHeight}), (std::pair{40, 16})) << path;
        EXPECT_EQ((std::pair{t.x, t.y}), (std::pair{f.x, f.y})) << path;
        // Width and height give the whole picture with its trim added back, while storedWidth and
        // storedHeight give the block on the page: 12x10 against 5x4 for fx/flash.
        EXPECT_EQ((std::pair{t.width, t.height}),
                  (std::pair{f.trimLeft + f.width + f.trimRight, f.trimTop + f.height + f.trimBottom}))
            << path;
        EXPECT_EQ((std::pair{t.trimX, t.trimY}), (std::pair{f.trimLeft, f.trimTop})) << path;
        EXPECT_EQ((std::pair{t.storedWidth(), t.storedHeight()}), (std::pair{f.width, f.height})) << path;
        EXPECT_EQ(t.opaque, f.opaque) << path;
    }
    // The hero has no trim, so its full size and its stored block are the same and each pixel can
    // be compared.
    const engine::Texture& hero = pack->image("tanks/hero_1");
    for (int y = 0; y < hero.height; ++y)
        for (int x = 0; x < hero.width; ++x) ASSERT_EQ(platform.pages.pixel(hero, x, y), heroPixel(x, y));
}

TEST_F(AssetLoaderTest, APictureThePlatformDecodedIsUploadedAsItIsAndCanBeHadAgainFromItsFile) {
    PackFolder folder;
    writeMixedPack(folder);
    // The first read of each page now gives an id instead of pixels, so the upload has to go
    // through createTextureFromImage.
    platform.holdsPictures = true;
    const auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");
    EXPECT_TRUE(platform.pages.held.empty()) << "every held picture uploaded";
    ASSERT_EQ(platform.pages.sources.size(), 2u);
    const engine::Texture& hero = pack->image("tanks/hero_1");
    for (int y = 0; y < hero.height; ++y)
        for (int x = 0; x < hero.width; ++x) ASSERT_EQ(platform.pages.pixel(hero, x, y), heroPixel(x, y));
    // A renderer that lost its pages (a browser's lost context) has their pixels again from the files.
    for (auto& [handle, source] : platform.pages.sources) {
        // The source reads the file a second time, which readImage answers with pixels rather than
        // an id.
        std::vector<std::uint8_t> again;
        ASSERT_TRUE(source && source(again));
        EXPECT_EQ(again, platform.pages.live.at(handle).rgba);
    }
}

TEST_F(AssetLoaderTest, APackAtTwiceTheResolutionGivesSizesInStagePixelsAndRegionsInPagePixels) {
    PackFolder folder;
    folder.scale = 2;
    // The gradient fills the whole page and wraps at 256; this test looks at sizes and positions,
    // not at pixels.
    folder.page("pages/units_1.png", 40, 16, heroPixel);
    folder.image("fx/flash", {0, 8, 6, 10, 8, 8, 6, 6, 6});  // 24x20 pixels: 12x10 stage pixels
    folder.font("fonts/tiny", kTinyFont, {0, 20, 2, 8, 8});
    folder.writeManifest();
    const auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");

    EXPECT_EQ(pack->scale(), 2);
    const engine::Texture& flash = pack->image("fx/flash");
    EXPECT_EQ((std::tuple{flash.width, flash.height, flash.scale}), (std::tuple{12, 10, 2}));
    // Position, trim and stored size stay in page pixels, so code that combines them with width
    // and height has to take the scale into account.
    EXPECT_EQ((std::tuple{flash.x, flash.y, flash.trimX, flash.trimY}), (std::tuple{8, 6, 8, 6}));
    EXPECT_EQ((std::pair{flash.storedWidth(), flash.storedHeight()}), (std::pair{10, 8}));
    const engine::BitmapFont& font = pack->font("fonts/tiny");
    EXPECT_EQ(font.scale, 2);
    EXPECT_EQ(font.pages[0]->scale, 2);
    // A font's page follows the same rule as an image: 8 page pixels at scale 2 are 4 stage
    // pixels.
    EXPECT_EQ(font.pages[0]->width, 4);
}

TEST_F(AssetLoaderTest, PackFreesItsPagesWhenDestroyed) {
    PackFolder folder;
    writeMixedPack(folder);
    auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");
    EXPECT_EQ(platform.pages.live.size(), pack->pages().size());
    // The pack destroys its textures through the renderer, so it has to go before the platform
    // does.
    pack.reset();
    EXPECT_TRUE(platform.pages.live.empty());
}

// Three pages in two groups: "units" of two pages, "fonts" of one.
void writeGroupedPack(PackFolder& folder) {
    folder.page("pages/units_1.png", 40, 16, heroPixel);
    folder.page("pages/units_2.png", 8, 8, [](int, int) { return Rgba{1, 2, 3, 255}; });
    folder.page("pages/fonts_1.png", 10, 10, [](int, int) { return Rgba{255, 255, 255, 255}; });
    folder.image("tanks/hero_1", kHero);
    folder.image("gui/red", {1, 0, 0, 8, 8});
    folder.font("fonts/tiny", kTinyFont, {2, 1, 1, 8, 8});
    folder.writeManifest();
}

TEST_F(AssetLoaderTest, APageGoesWithItsLastHoldAndComesBackUnderItsHandleWithItsPixels) {
    PackFolder folder;
    writeGroupedPack(folder);
    const auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");
    const std::vector<engine::TextureHandle> pages = pack->pages();
    // A copy, because the page's entry in `live` is erased when the page is let go.
    const std::vector<std::uint8_t> heroPage = platform.pages.live.at(pages[0]).rgba;

    engine::PageHold first = pack->hold({"units"});
    engine::PageHold second = pack->hold({"units"});
    EXPECT_EQ(platform.pages.restores, 0) << "loaded pages are resident already";
    first.reset();
    EXPECT_TRUE(platform.pages.live.contains(pages[0])) << "one hold is left";
    engine::PageHold moved = std::move(second);
    second.reset();  // moved from: lets nothing go
    EXPECT_TRUE(platform.pages.live.contains(pages[0]));
    // The hold moved here is the last one on the group, so both of its pages go now.
    moved.reset();
    EXPECT_FALSE(platform.pages.live.contains(pages[0]));
    EXPECT_FALSE(platform.pages.live.contains(pages[1]));
    EXPECT_TRUE(platform.pages.live.contains(pages[2])) << "a group never held stays";

    const engine::PageHold again = pack->hold({"units", "fonts"});
    // Three pages are held, but only the two of "units" had been let go; the "fonts" page was
    // resident all along and needs no restore.
    EXPECT_EQ(platform.pages.restores, 2);
    // The handles are unchanged, so textures handed out before the release still point at the
    // right page.
    EXPECT_EQ(pack->pages(), pages);
    EXPECT_EQ(platform.pages.live.at(pages[0]).rgba, heroPage);

    // "units" exists and "tanks" does not: groups come from the names of the page files, not from
    // the folders in image paths.
    try {
        (void)pack->hold({"units", "tanks"});
        FAIL() << "a group the pack lacks is a build fault";
    } catch (const engine::BuildFault& e) {
        EXPECT_NE(std::string(e.what()).find("'tanks'"), std::string::npos) << e.what();
    }
}

TEST_F(AssetLoaderTest, PagesNotResidentAtLoadAreNotDecodedWhereTheRendererCanWait) {
    for (const bool onDemand : {true, false}) {
        SCOPED_TRACE(onDemand ? "the renderer takes pixels on demand" : "the renderer takes pixels at once");
        PackFolder folder;
        writeGroupedPack(folder);
        // A new platform for each pass, so that the count of decodes starts at 0.
        TestPlatform loading;
        loading.pages.onDemand = onDemand;
        engine::Audio sound{loading.sound};
        Observed seen;
        const auto loader =
            AssetLoader::start(main.host(loading, sound), folder.root(), "game", observe(seen, main),
                               [](std::string_view group) { return group == "fonts"; });
        runUntilComplete(main, seen);
        const std::vector<engine::TextureHandle>& pages = seen.pack->pages();
        // Only "fonts" is wanted at load. A renderer that takes pixels on demand gets the two
        // "units" pages without any, which leaves one decode; otherwise all three pages are
        // decoded, and the two must still not be resident afterwards.
        EXPECT_EQ(loading.decodes, onDemand ? 1 : 3);
        EXPECT_FALSE(loading.pages.live.contains(pages[0]));
        EXPECT_FALSE(loading.pages.live.contains(pages[1]));
        EXPECT_TRUE(loading.pages.live.contains(pages[2]));

        const engine::PageHold units = seen.pack->hold({"units"});
        // Holding "units" decodes its two pages, in the second pass for the second time: 1 + 2 = 3
        // or 3 + 2 = 5.
        EXPECT_EQ(loading.decodes, onDemand ? 3 : 5);
        const engine::Texture& hero = seen.pack->image("tanks/hero_1");
        // In this pack the gradient starts at the page's corner and the hero lies at 1, 1, so its
        // first pixel is heroPixel(1, 1).
        for (int y = 0; y < hero.height; ++y)
            for (int x = 0; x < hero.width; ++x)
                ASSERT_EQ(loading.pages.pixel(hero, x, y), heroPixel(x + 1, y + 1));
    }
}

// The folder and the extension go, and with them a last underscore that is followed by digits.
// Other underscores stay, so big_explosion_12 loses just its number and title_x loses nothing.
TEST(PageGroup, IsTheFileNameWithoutItsNumber) {
    for (const auto& [file, group] :
         std::vector<std::pair<std::string, std::string>>{{"pages/hangar_1.webp", "hangar"},
                                                          {"pages/big_explosion_12.png", "big_explosion"},
                                                          {"bootstrap.webp", "bootstrap"},
                                                          {"pages/title_x.webp", "title_x"}})
        EXPECT_EQ(engine::pageGroupOf(file), group) << file;
}

TEST_F(AssetLoaderTest, AFontsPageIsItsFrame) {
    PackFolder folder;
    writeMixedPack(folder);
    const auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");
    const engine::BitmapFont& font = pack->font("fonts/tiny");

    ASSERT_EQ(font.pages.size(), 1u);
    const engine::Texture& page = *font.pages[0];
    EXPECT_EQ(page.page, pack->pages()[1]);
    // The frame, not the whole 10x10 picture, is the font's page. A glyph's place in the picture
    // is therefore its own x plus the page's: 4 + 1 = 5 for B.
    EXPECT_EQ((std::tuple{page.x, page.y, page.width, page.height}), (std::tuple{1, 1, 8, 8}));
    EXPECT_EQ(font.glyph('B')->x, 4) << "glyphs stay in the page's own coordinates";
    EXPECT_EQ(font.path, "fonts/tiny");
    EXPECT_FALSE(pack->hasImage("fonts/tiny")) << "a font page is no image of the pack";
}

TEST_F(AssetLoaderTest, ASoundIsLoadedInTheFirstEncodingTheDeviceCanPlay) {
    PackFolder folder;
    // The .m4a is listed first and not even on disk: reading it would fail the load.
    folder.list("sounds/shoot", "sounds/shoot.m4a", "sound", 999);
    folder.sound("sounds/shoot", "ogg", fixtureOgg());
    // Listed after the OGG, so it is passed over whether or not the device could play it.
    folder.sound("sounds/shoot", "wav", bytesOf("never read"));
    folder.writeManifest();
    const auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");

    EXPECT_EQ(pack->totalBytes(), fixtureOgg().size()) << "only the chosen encoding counts";
    engine::Sound& shoot = pack->sound("sounds/shoot");
    EXPECT_NEAR(platform.sound.duration(shoot.handle()), 0.25, 0.001) << "the OGG was decoded";
    shoot.play(0.5);
    ASSERT_EQ(platform.sound.starts().size(), 1u);
    // The device knows a sound by its path in the pack, without the extension of the encoding that
    // was chosen.
    EXPECT_EQ(platform.sound.starts()[0].path, "sounds/shoot");
}

TEST_F(AssetLoaderTest, AnEmptyPackCompletesWithNoProgress) {
    PackFolder folder;
    folder.writeManifest();
    Observed seen;
    auto loader = AssetLoader::start(main.host(platform, audio), folder.root(), "game", observe(seen, main));
    runUntilComplete(main, seen);
    // With no files to count there is nothing to report, yet the completion still comes, so a
    // caller must not wait for a first report.
    EXPECT_TRUE(seen.progress.empty());
    EXPECT_EQ(seen.pack->totalBytes(), 0u);
}

TEST_F(AssetLoaderTest, AskingForAPathThePackLacksIsFatalAndNamesIt) {
    PackFolder folder;
    writeMixedPack(folder);
    const auto pack = AssetLoader::loadNow(platform, audio, folder.root(), "game");
    // Each lookup is wrapped in a function so that it throws inside the loop's try block. Paths
    // are matched exactly and carry no extension: gui/red exists, gui/red.png does not.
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
        } catch (const engine::BuildFault& e) {
            // Here the whole text is compared, not just parts of it as with the faults of a pack.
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
    // True only while engine.frame() runs. The callbacks record or check it, which shows that they
    // are called from within a frame.
    bool inFrame = false;
    std::vector<bool> progressInFrame;
    std::unique_ptr<AssetPack> pack;
    auto loader = AssetLoader::start(engine, folder.root(), "game",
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
    EXPECT_EQ(progressInFrame, std::vector<bool>(4, true)) << "between frames, never from the worker";
    const engine::Texture& hero = pack->image("tanks/hero_1");
    // This platform's renderer records uploads, so the page can be looked up by the texture's
    // handle.
    const auto* page = platform.recorder().texture(hero.page);
    ASSERT_NE(page, nullptr) << "uploaded to the platform's renderer";
    EXPECT_EQ((std::pair{page->width, page->height}), (std::pair{hero.pageWidth, hero.pageHeight}));
    // The recording renderer keeps no copy of a page: it reads the file again when a picture needs it.
    EXPECT_TRUE(page->rgba.empty());
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(page->pixels(pixels));
    // Pixel (3, 2) of the hero, which lies at 1, 1 on a page 40 wide: ((1 + 2) * 40 + 1 + 3) * 4 =
    // 496.
    const std::size_t at = (static_cast<std::size_t>(hero.y + 2) * page->width + hero.x + 3) * 4;
    const Rgba expected = heroPixel(3, 2);
    EXPECT_EQ((Rgba{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]}), expected);
    pack->sound("sounds/beep").play();
    EXPECT_EQ(platform.audioDevice().starts().back().path, "sounds/beep");
}

}  // namespace
