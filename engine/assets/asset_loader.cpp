#include "engine/assets/asset_pack.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/assets/pack_reader.hpp"
#include "engine/core/fatal.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/renderer.hpp"
#include "engine/runtime/engine.hpp"

namespace engine {

// Fills a pack's private parts on the main thread; the pack's friend.
class PackAssembler {
public:
    static std::unique_ptr<AssetPack> begin(const std::string& name, Renderer& renderer,
                                            const Manifest& manifest) {
        auto pack = std::make_unique<AssetPack>(name);
        pack->renderer_ = &renderer;
        pack->totalBytes_ = manifest.totalBytes();
        pack->scale_ = manifest.scale;
        pack->pages_.assign(manifest.pages.size(), 0);
        for (const ManifestPage& page : manifest.pages) pack->groups_.push_back(pageGroupOf(page.file));
        pack->holds_.assign(manifest.pages.size(), 0);
        return pack;
    }

    // Takes one file's contents: a page is uploaded and its pixels freed, a font waits for the pages.
    static void take(AssetPack& pack, const PackReader& reader, const Manifest& manifest, const PackFile& file,
                     PackFileContents& contents, Audio& audio, std::vector<BitmapFont>& fonts,
                     const AssetLoader::Residents& residentAtLoad) {
        switch (file.kind) {
            case PackFile::Kind::Page: {
                const ManifestPage& page = manifest.pages[file.index];
                // A copy: the source may outlive the load.
                Renderer::PixelSource source = [reader, page](std::vector<std::uint8_t>& rgba) {
                    DecodedImage pixels;
                    if (!reader.readPage(page, pixels) || pixels.image != 0) return false;
                    rgba = std::move(pixels.rgba);
                    return true;
                };
                const TextureHandle handle =
                    contents.page.image != 0
                        ? pack.renderer_->createTextureFromImage(page.width, page.height, contents.page.image,
                                                                 std::move(source))
                        : pack.renderer_->createTexture(
                              page.width, page.height,
                              contents.page.rgba.empty() ? nullptr : contents.page.rgba.data(), std::move(source));
                if (handle == 0)
                    fatal("pack '" + pack.name_ + "': the renderer cannot take atlas page " + page.file + " (" +
                          std::to_string(page.width) + "x" + std::to_string(page.height) + ")");
                pack.pages_[file.index] = handle;
                contents.page = {};
                // A renderer that had to take the pixels lets them go at once.
                if (residentAtLoad && !residentAtLoad(pack.groups_[file.index]))
                    pack.renderer_->releaseTexture(handle);
                return;
            }
            case PackFile::Kind::Font:
                fonts.push_back(std::move(*contents.font));
                return;
            case PackFile::Kind::Sound: {
                const std::string& path = manifest.entries[file.index].path;
                pack.sounds_.emplace(path, std::make_unique<Sound>(audio, path, contents.sound));
                return;
            }
        }
    }

    // Every file taken: the images and the fonts' pages become regions of the uploaded pages.
    static void finish(AssetPack& pack, const Manifest& manifest, std::vector<BitmapFont>& fonts) {
        std::map<std::string_view, const Texture*> fontPages;
        for (const ManifestEntry& entry : manifest.entries) {
            if (entry.kind == AssetKind::Sound) continue;
            const AtlasFrame& f = entry.frame;
            const ManifestPage& page = manifest.pages[static_cast<std::size_t>(f.page)];
            auto texture = std::make_unique<Texture>(
                Texture{entry.path, pack.pages_[static_cast<std::size_t>(f.page)], page.width, page.height, f.x,
                        f.y, f.naturalWidth() / manifest.scale, f.naturalHeight() / manifest.scale, f.opaque,
                        f.trimLeft, f.trimTop, f.trimRight, f.trimBottom, manifest.scale});
            if (entry.kind == AssetKind::Image) {
                pack.images_.emplace(entry.path, std::move(texture));
            } else {
                fontPages.emplace(entry.path, texture.get());
                pack.fontPages_.push_back(std::move(texture));
            }
        }
        for (BitmapFont& font : fonts) {
            font.pages = {fontPages.at(font.path)};
            font.scale = manifest.scale;
            const std::string path = font.path;
            pack.fonts_.emplace(path, std::make_unique<BitmapFont>(std::move(font)));
        }
    }
};

namespace {

constexpr std::uint64_t kDeterministicSteps = 16;
// Pages read ahead of the main thread's uploads.
constexpr std::size_t kPagesAhead = 2;
// The main thread's share of a frame for taking what arrived (a page's upload, a sound's decode).
constexpr std::chrono::milliseconds kDrainBudget{8};

// Megabytes of pixels were freed on several threads; hand them back to the system rather than keep them in the
// allocator's arenas for the rest of the run.
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// One load, shared by the workers and the main thread. The first job reads the manifest, starts the first
// pages and one job for the fonts and sounds (in manifest order, so that the sound device sees them in a fixed
// order); each page taken starts the next. While the platform fetches the files, a file is read only once it
// has arrived, so that little is left to do after the last one. No job ever waits for the main thread, so a
// platform that runs jobs as slices between frames serves as well as threads. The main thread takes each file's
// contents as it comes, or in file order when deterministic.
class Load : public std::enable_shared_from_this<Load> {
public:
    Load(AssetLoader::Host host, std::string root, std::string name, AssetLoader::Callbacks callbacks,
         AssetLoader::Residents residentAtLoad, bool deterministic)
        : host_(std::move(host)),
          reader_(host_.platform, host_.audio.device(), std::move(root), std::move(name)),
          callbacks_(std::move(callbacks)),
          residentAtLoad_(std::move(residentAtLoad)),
          deterministic_(deterministic) {}

    // Main thread, before the platform is asked to fetch the files.
    void expectFetch() {
        std::lock_guard lock(mutex_);
        fetching_ = true;
    }

    // Main thread: the platform is fetching the pack's files; the bar shows the bytes received. The reading
    // starts with the manifest and takes each file as it arrives; a deterministic load, whose frames must not
    // depend on the network, waits for them all.
    void fetchProgress(std::uint64_t received, std::uint64_t total) {
        fetched_ = true;
        if (!cancelled() && callbacks_.onProgress) callbacks_.onProgress(received, total);
    }
    void fetchArrived(const std::string& file) {
        if (cancelled()) return;
        {
            std::lock_guard lock(mutex_);
            present_.insert(file);
        }
        if (!deterministic_ && file == "manifest.json") start();
        startPages();
        startOthers();
    }
    void fetchDone(bool ok) {
        if (cancelled()) return;
        if (!ok) fatal("pack '" + reader_.name() + "': cannot fetch its files");
        {
            std::lock_guard lock(mutex_);
            fetching_ = false;
        }
        start();
        startPages();
        startOthers();
    }

    // Main thread; once.
    void start() {
        if (started_) return;
        started_ = true;
        runJob([this] { readManifest(); });
        if (deterministic_) postStep();
    }

    // Main thread: drops the load. Waits while a worker is inside a file, since it uses the platform, and
    // frees the pages uploaded so far.
    void cancel() {
        {
            std::unique_lock lock(mutex_);
            cancelled_ = true;
            changed_.notify_all();
            idle_.wait(lock, [this] { return running_ == 0; });
        }
        pack_.reset();
    }

private:
    // Runs a job on a worker unless the load is dropped first; a fault is reported to the main thread.
    void runJob(std::function<void()> job) {
        host_.platform.runInBackground([self = shared_from_this(), job = std::move(job)] {
            {
                std::lock_guard lock(self->mutex_);
                if (self->cancelled_) return;
                ++self->running_;
            }
            try {
                job();
            } catch (const PackFault& fault) {
                self->publishFailure(fault.what());
            } catch (const std::exception& e) {
                self->publishFailure("pack '" + self->reader_.name() + "': " + e.what());
            }
            std::lock_guard lock(self->mutex_);
            --self->running_;
            self->idle_.notify_all();
        });
    }

    void readManifest() {
        Manifest manifest = reader_.readManifest();
        std::vector<PackFile> files = PackReader::files(manifest);
        if (residentAtLoad_ && host_.platform.renderer().takesPixelsOnDemand())
            for (PackFile& file : files)
                if (file.kind == PackFile::Kind::Page)
                    file.decode = residentAtLoad_(pageGroupOf(manifest.pages[file.index].file));
        {
            std::lock_guard lock(mutex_);
            manifest_ = std::move(manifest);
            files_ = std::move(files);
            contents_.resize(files_.size());
            pageStarted_.resize(files_.size());
            for (std::size_t i = 0; i < files_.size(); ++i)
                if (files_[i].kind != PackFile::Kind::Page) others_.push_back(i);
        }
        arrived();
        startPages();
        startOthers();
    }

    // Under the lock: whether file i can be read now.
    bool readable(std::size_t i) const {
        if (!fetching_) return true;
        const PackFile& file = files_[i];
        const std::string& name = file.kind == PackFile::Kind::Page ? manifest_->pages[file.index].file
                                                                    : manifest_->entries[file.index].file;
        return present_.count(name) != 0;
    }

    void readFile(std::size_t i) {
        PackFileContents contents = reader_.read(*manifest_, files_[i]);
        {
            std::lock_guard lock(mutex_);
            contents_[i] = std::move(contents);
        }
        arrived();
    }

    // Pages are files 0 to n - 1, started in order (of those that have arrived), a few ahead of the main
    // thread's uploads, so that decoded pages never pile up in memory (a scripted run takes one a frame). Any
    // thread.
    void startPages() {
        std::vector<std::size_t> starting;
        {
            std::lock_guard lock(mutex_);
            if (!manifest_ || cancelled_) return;
            for (std::size_t i = 0; i < files_.size() && files_[i].kind == PackFile::Kind::Page &&
                                    pagesReading_ + starting.size() < kPagesAhead;
                 ++i)
                if (!pageStarted_[i] && readable(i)) {
                    pageStarted_[i] = true;
                    starting.push_back(i);
                }
            pagesReading_ += starting.size();
        }
        for (const std::size_t page : starting) runJob([this, page] { readFile(page); });
    }

    // The fonts and sounds, one job at a time in manifest order, each once it has arrived. Any thread.
    void startOthers() {
        {
            std::lock_guard lock(mutex_);
            if (!manifest_ || cancelled_ || othersRunning_ || nextOther_ == others_.size() ||
                !readable(others_[nextOther_]))
                return;
            othersRunning_ = true;
        }
        runJob([this] {
            for (;;) {
                std::size_t i = 0;
                {
                    std::lock_guard lock(mutex_);
                    if (cancelled_ || nextOther_ == others_.size() || !readable(others_[nextOther_])) {
                        othersRunning_ = false;
                        return;
                    }
                    i = others_[nextOther_++];
                }
                readFile(i);
            }
        });
    }

    void publishFailure(std::string message) {
        {
            std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::move(message);
        }
        arrived();
    }

    // Worker: something is ready for the main thread.
    void arrived() {
        bool post = false;
        {
            std::lock_guard lock(mutex_);
            changed_.notify_all();
            if (!deterministic_ && !drainPosted_) post = drainPosted_ = true;
        }
        if (post) host_.postToMainThread([self = shared_from_this()] { self->drain(); });
    }

    bool cancelled() {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }

    // Main thread: takes whatever has arrived.
    void drain() {
        std::vector<std::size_t> ready;
        {
            std::lock_guard lock(mutex_);
            drainPosted_ = false;
            if (cancelled_) return;
            if (failure_) fatal(*failure_);
            if (!manifest_) return;
            taken_.resize(files_.size());
            for (std::size_t i = 0; i < files_.size(); ++i)
                if (!taken_[i] && contents_[i]) ready.push_back(i);
        }
        const auto until = std::chrono::steady_clock::now() + kDrainBudget;
        for (const std::size_t i : ready) {
            // What is left waits for the next frame: a load never holds one long (a browser has one thread).
            if (std::chrono::steady_clock::now() >= until) return arrived();
            take(i);
        }
        if (taken() == files_.size()) complete();
    }

    void postStep() {
        host_.postToMainThread([self = shared_from_this()] { self->step(); });
    }

    // Deterministic delivery, one call a frame: waits for the workers up to the next sixteenth of the pack's
    // files, in file order, so that what a frame sees never depends on how fast the workers ran. Counted in
    // files, not bytes, so that the art sets, whose files weigh differently, load in the same frames.
    void step() {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return cancelled_ || failure_ || manifest_; });
            if (cancelled_) return;
            if (failure_) fatal(*failure_);
            taken_.resize(files_.size());
        }
        while (!cancelled()) {
            if (next_ == files_.size()) {
                complete();
                return;
            }
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return cancelled_ || failure_ || contents_[next_]; });
                if (cancelled_) return;
                if (failure_) fatal(*failure_);
            }
            take(next_++);
            // The frame after the last file completes.
            const std::uint64_t count = files_.size();
            if (next_ == count || next_ * kDeterministicSteps >= nextStep_ * count) {
                nextStep_ = next_ * kDeterministicSteps / count + 1;
                postStep();
                return;
            }
        }
    }

    // Main thread.
    void take(std::size_t i) {
        if (!pack_) pack_ = PackAssembler::begin(reader_.name(), host_.platform.renderer(), *manifest_);
        PackFileContents contents;
        {
            std::lock_guard lock(mutex_);
            contents = std::move(*contents_[i]);
            contents_[i].reset();
        }
        PackAssembler::take(*pack_, reader_, *manifest_, files_[i], contents, host_.audio, fonts_,
                            residentAtLoad_);
        taken_[i] = true;
        if (files_[i].kind == PackFile::Kind::Page) {
            {
                std::lock_guard lock(mutex_);
                --pagesReading_;
            }
            startPages();
        }
        loaded_ += files_[i].bytes;
        // A fetched pack's progress was the bytes received; reading them adds no more.
        if (callbacks_.onProgress && !fetched_) callbacks_.onProgress(loaded_, pack_->totalBytes());
    }

    std::size_t taken() const { return static_cast<std::size_t>(std::count(taken_.begin(), taken_.end(), true)); }

    void complete() {
        if (!pack_) pack_ = PackAssembler::begin(reader_.name(), host_.platform.renderer(), *manifest_);
        PackAssembler::finish(*pack_, *manifest_, fonts_);
        releaseFreedMemory();
        if (callbacks_.onComplete) callbacks_.onComplete(std::move(pack_));
    }

    AssetLoader::Host host_;
    PackReader reader_;
    AssetLoader::Callbacks callbacks_;
    const AssetLoader::Residents residentAtLoad_;
    const bool deterministic_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable idle_;
    // Set once by the first job, before any file job is posted; read-only from then on.
    std::optional<Manifest> manifest_;
    std::vector<PackFile> files_;
    std::vector<std::optional<PackFileContents>> contents_;  // a file's contents until the main thread takes them
    std::optional<std::string> failure_;
    bool drainPosted_ = false;
    bool cancelled_ = false;
    int running_ = 0;
    std::vector<bool> pageStarted_;
    std::size_t pagesReading_ = 0;     // pages started and not yet taken
    std::vector<std::size_t> others_;  // the fonts and sounds, in manifest order
    std::size_t nextOther_ = 0;
    bool othersRunning_ = false;
    bool fetching_ = false;          // the platform is still fetching: read only what has arrived
    std::set<std::string> present_;  // the files arrived so far

    // Main thread only.
    std::vector<bool> taken_;
    std::size_t next_ = 0;
    std::uint64_t loaded_ = 0;
    bool fetched_ = false;
    std::uint64_t nextStep_ = 1;
    bool started_ = false;
    std::vector<BitmapFont> fonts_;
    std::unique_ptr<AssetPack> pack_;  // filling, page by page
};

class RunningLoad final : public AssetLoader {
public:
    explicit RunningLoad(std::shared_ptr<Load> load) : load_(std::move(load)) {}
    ~RunningLoad() override { load_->cancel(); }

private:
    // Shared with the worker and the posted tasks, which may outlive this handle by a moment.
    std::shared_ptr<Load> load_;
};

}  // namespace

std::unique_ptr<AssetLoader> AssetLoader::start(Host host, std::string root, std::string name, Callbacks callbacks,
                                                Residents residentAtLoad) {
    const std::string folder = root + "/" + name;
    Platform& platform = host.platform;
    const bool deterministic = host.deterministic;
    auto load = std::make_shared<Load>(std::move(host), std::move(root), std::move(name), std::move(callbacks),
                                       std::move(residentAtLoad), deterministic);
    const std::weak_ptr<Load> weak = load;
    load->expectFetch();
    const bool fetching = platform.fetchFolder(
        folder,
        [weak](std::uint64_t received, std::uint64_t total) {
            if (auto live = weak.lock()) live->fetchProgress(received, total);
        },
        [weak](const std::string& file) {
            if (auto live = weak.lock()) live->fetchArrived(file);
        },
        [weak](bool ok) {
            if (auto live = weak.lock()) live->fetchDone(ok);
        });
    if (!fetching) load->fetchDone(true);
    return std::make_unique<RunningLoad>(std::move(load));
}

std::unique_ptr<AssetLoader> AssetLoader::start(Engine& engine, std::string root, std::string name,
                                                Callbacks callbacks, Residents residentAtLoad) {
    Host host{engine.platform(), engine.audio(),
              [&engine](std::function<void()> task) { engine.postToMainThread(std::move(task)); },
              engine.deterministicLoads()};
    return start(std::move(host), std::move(root), std::move(name), std::move(callbacks),
                 std::move(residentAtLoad));
}

std::unique_ptr<AssetPack> AssetLoader::loadNow(Platform& platform, Audio& audio, const std::string& root,
                                                const std::string& name) {
    const PackReader reader(platform, audio.device(), root, name);
    try {
        const Manifest manifest = reader.readManifest();
        auto pack = PackAssembler::begin(name, platform.renderer(), manifest);
        std::vector<BitmapFont> fonts;
        for (const PackFile& file : PackReader::files(manifest)) {
            PackFileContents contents = reader.read(manifest, file);
            PackAssembler::take(*pack, reader, manifest, file, contents, audio, fonts, nullptr);
        }
        PackAssembler::finish(*pack, manifest, fonts);
        releaseFreedMemory();
        return pack;
    } catch (const PackFault& fault) {
        fatal(fault.what());
    }
}

std::unique_ptr<AssetPack> AssetLoader::loadNow(Engine& engine, const std::string& root, const std::string& name) {
    return loadNow(engine.platform(), engine.audio(), root, name);
}

}  // namespace engine
