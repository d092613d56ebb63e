#include "engine/assets/asset_pack.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/assets/pack_reader.hpp"
#include "engine/core/fatal.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/renderer.hpp"

namespace engine {

// Fills a pack's private parts on the main thread; the pack's friend.
class PackAssembler {
public:
    static std::unique_ptr<AssetPack> begin(const std::string& name, Renderer& renderer) {
        auto pack = std::make_unique<AssetPack>(name);
        pack->renderer_ = &renderer;
        return pack;
    }

    static void upload(AssetPack& pack, PackPage& page) {
        const TextureHandle handle = pack.renderer_->createTexture(page.width, page.height, page.rgba.data());
        if (handle == 0)
            fatal("pack '" + pack.name_ + "': the renderer cannot take atlas page " +
                  std::to_string(page.index) + " (" + std::to_string(page.width) + "x" +
                  std::to_string(page.height) + ")");
        pack.pages_.push_back(handle);
        pack.pageSizes_.push_back({page.width, page.height});
        std::vector<std::uint8_t>().swap(page.rgba);
    }

    static void finish(AssetPack& pack, Audio& audio, PackContents& contents) {
        pack.totalBytes_ = contents.totalBytes;
        std::vector<const Texture*> textures(contents.images.size());
        for (std::size_t i = 0; i < contents.images.size(); ++i) {
            const PackImage& image = contents.images[i];
            const auto page = static_cast<std::size_t>(image.page);
            auto texture = std::make_unique<Texture>(Texture{
                image.path.empty() ? image.file : image.path, pack.pages_[page], pack.pageSizes_[page].first,
                pack.pageSizes_[page].second, image.x, image.y, image.width, image.height, image.opaque,
                image.trim.left, image.trim.top, image.trim.right, image.trim.bottom});
            textures[i] = texture.get();
            if (image.path.empty()) {
                pack.fontPages_.push_back(std::move(texture));
            } else {
                pack.images_.emplace(image.path, std::move(texture));
            }
        }
        for (PackFont& font : contents.fonts) {
            for (const std::size_t index : font.pageImages) font.font.pages.push_back(textures[index]);
            pack.fonts_.emplace(font.path, std::make_unique<BitmapFont>(std::move(font.font)));
        }
        for (const PackSound& sound : contents.sounds)
            pack.sounds_.emplace(sound.path, std::make_unique<Sound>(audio, sound.path, sound.handle));
    }
};

namespace {

std::atomic<bool> deterministicLoads{false};
constexpr std::uint64_t kDeterministicSteps = 16;

struct Event {
    enum class Type { Progress, Page, Finished, Failed };
    Type type = Type::Progress;
    std::uint64_t loaded = 0;
    std::uint64_t total = 0;
    PackPage page;
    std::optional<PackContents> contents;
    std::string message;
};

// Megabytes of pixels were freed on two threads; hand them back to the system rather than keep them in the
// allocator's arenas for the rest of the run.
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// One load, shared by the worker and the main thread. The worker reads (PackReader) and queues events; the
// main thread delivers them: progress to the callback, pages to the renderer, and at the end the pack.
class Load : public std::enable_shared_from_this<Load> {
public:
    Load(AssetLoader::Host host, std::string root, std::string name, AssetLoader::Callbacks callbacks,
         bool deterministic)
        : host_(std::move(host)),
          reader_(host_.platform, host_.audio.device(), std::move(root), name),
          name_(std::move(name)),
          callbacks_(std::move(callbacks)),
          deterministic_(deterministic) {}

    // Main thread: the platform is fetching the pack's files; the bar shows the bytes received, and the
    // reading starts once all are there.
    void fetchProgress(std::uint64_t received, std::uint64_t total) {
        fetched_ = true;
        if (!cancelled() && callbacks_.onProgress) callbacks_.onProgress(received, total);
    }
    void fetchDone(bool ok) {
        if (cancelled()) return;
        if (!ok) fatal("pack '" + name_ + "': cannot fetch its files");
        startWorker();
    }

    void startWorker() {
        host_.platform.runInBackground([self = shared_from_this()] { self->runWorker(); });
        if (deterministic_) postStep();
    }

    // Main thread: drops the load. Waits while the worker is inside a file, since it uses the platform, and
    // frees the pages uploaded so far.
    void cancel() {
        {
            std::unique_lock lock(mutex_);
            cancelled_ = true;
            workerDone_.wait(lock, [this] { return !workerRunning_; });
        }
        pack_.reset();
    }

private:
    void work() {
        const PackReader::Sink sink{[this](std::uint64_t loaded, std::uint64_t total) {
                                        publish({Event::Type::Progress, loaded, total, {}, {}, {}});
                                    },
                                    [this](PackPage page) {
                                        publish({Event::Type::Page, 0, 0, std::move(page), {}, {}});
                                    },
                                    [this] { return cancelled(); }};
        try {
            std::optional<PackContents> contents = reader_.read(sink);
            if (contents) publish({Event::Type::Finished, 0, 0, {}, std::move(contents), {}});
        } catch (const PackFault& fault) {
            publish({Event::Type::Failed, 0, 0, {}, {}, fault.what()});
        } catch (const std::exception& e) {
            publish({Event::Type::Failed, 0, 0, {}, {}, "pack '" + name_ + "': " + e.what()});
        }
    }

    // Main thread: delivers whatever has arrived.
    void drain() {
        std::deque<Event> events;
        {
            std::lock_guard lock(mutex_);
            drainPosted_ = false;
            events.swap(events_);
        }
        for (Event& event : events) {
            if (cancelled()) return;
            deliver(event);
        }
    }

    bool cancelled() {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }

    void runWorker() {
        {
            std::lock_guard lock(mutex_);
            if (cancelled_) return;
            workerRunning_ = true;
        }
        work();
        std::lock_guard lock(mutex_);
        workerRunning_ = false;
        workerDone_.notify_all();
    }

    void publish(Event event) {
        bool post = false;
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
            eventArrived_.notify_all();
            if (!deterministic_ && !drainPosted_) post = drainPosted_ = true;
        }
        if (post) host_.postToMainThread([self = shared_from_this()] { self->drain(); });
    }

    void postStep() {
        host_.postToMainThread([self = shared_from_this()] { self->step(); });
    }

    // Deterministic delivery, one call a frame: waits for the worker up to the next sixteenth of the pack's
    // bytes, so what a frame sees never depends on how fast the worker ran.
    void step() {
        while (!cancelled()) {
            Event event;
            {
                std::unique_lock lock(mutex_);
                eventArrived_.wait(lock, [this] { return !events_.empty(); });
                event = std::move(events_.front());
                events_.pop_front();
            }
            const Event::Type type = event.type;
            const std::uint64_t loaded = event.loaded;
            const std::uint64_t total = event.total;
            deliver(event);
            if (type == Event::Type::Finished || type == Event::Type::Failed || cancelled()) return;
            if (type != Event::Type::Progress) continue;
            // A pack whose files all count 0 bytes steps one file a frame.
            if (total == 0 || loaded * kDeterministicSteps >= nextStep_ * total) {
                if (total > 0) nextStep_ = loaded * kDeterministicSteps / total + 1;
                postStep();
                return;
            }
        }
    }

    void deliver(Event& event) {
        switch (event.type) {
            case Event::Type::Progress:
                // A fetched pack's progress was the bytes received; reading them adds no more.
                if (callbacks_.onProgress && !fetched_) callbacks_.onProgress(event.loaded, event.total);
                return;
            case Event::Type::Page:
                if (!pack_) pack_ = PackAssembler::begin(name_, host_.platform.renderer());
                PackAssembler::upload(*pack_, event.page);
                return;
            case Event::Type::Failed:
                fatal(event.message);
            case Event::Type::Finished: {
                if (!pack_) pack_ = PackAssembler::begin(name_, host_.platform.renderer());
                PackAssembler::finish(*pack_, host_.audio, *event.contents);
                event.contents.reset();
                releaseFreedMemory();
                if (callbacks_.onComplete) callbacks_.onComplete(std::move(pack_));
                return;
            }
        }
    }

    AssetLoader::Host host_;
    PackReader reader_;
    const std::string name_;
    AssetLoader::Callbacks callbacks_;
    const bool deterministic_;

    std::mutex mutex_;
    std::condition_variable eventArrived_;
    std::condition_variable workerDone_;
    std::deque<Event> events_;
    bool drainPosted_ = false;
    bool cancelled_ = false;
    bool workerRunning_ = false;

    // Main thread only.
    bool fetched_ = false;
    std::uint64_t nextStep_ = 1;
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

std::unique_ptr<AssetLoader> AssetLoader::start(Host host, std::string root, std::string name,
                                                Callbacks callbacks) {
    const std::string folder = root + "/" + name;
    Platform& platform = host.platform;
    auto load = std::make_shared<Load>(std::move(host), std::move(root), std::move(name),
                                       std::move(callbacks), deterministicLoads);
    const std::weak_ptr<Load> weak = load;
    const bool fetching = platform.fetchFolder(
        folder,
        [weak](std::uint64_t received, std::uint64_t total) {
            if (auto live = weak.lock()) live->fetchProgress(received, total);
        },
        [weak](bool ok) {
            if (auto live = weak.lock()) live->fetchDone(ok);
        });
    if (!fetching) load->startWorker();
    return std::make_unique<RunningLoad>(std::move(load));
}

std::unique_ptr<AssetLoader> AssetLoader::start(Engine& engine, std::string root, std::string name,
                                                Callbacks callbacks) {
    Host host{engine.platform(), engine.audio(),
              [&engine](std::function<void()> task) { engine.postToMainThread(std::move(task)); }};
    return start(std::move(host), std::move(root), std::move(name), std::move(callbacks));
}

std::unique_ptr<AssetPack> AssetLoader::loadNow(Platform& platform, Audio& audio, const std::string& root,
                                                const std::string& name) {
    auto pack = PackAssembler::begin(name, platform.renderer());
    const PackReader::Sink sink{[](std::uint64_t, std::uint64_t) {},
                                [&pack](PackPage page) { PackAssembler::upload(*pack, page); },
                                [] { return false; }};
    std::optional<PackContents> contents;
    try {
        contents = PackReader(platform, audio.device(), root, name).read(sink);
    } catch (const PackFault& fault) {
        fatal(fault.what());
    }
    PackAssembler::finish(*pack, audio, *contents);
    releaseFreedMemory();
    return pack;
}

std::unique_ptr<AssetPack> AssetLoader::loadNow(Engine& engine, const std::string& root,
                                                const std::string& name) {
    return loadNow(engine.platform(), engine.audio(), root, name);
}

void AssetLoader::setDeterministic(bool deterministic) {
    deterministicLoads = deterministic;
}

}  // namespace engine
