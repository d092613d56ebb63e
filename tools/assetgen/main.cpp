#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "contact_sheet.hpp"
#include "frame_checks.hpp"
#include "generators.hpp"
#include "pack_writer.hpp"
#include "pixels.hpp"
#include "png_codec.hpp"

namespace {

// A browser fetches the installed game's icons again and again: they are as small as the packs' pages.
void writePng(const std::filesystem::path& file, const assetgen::Canvas& picture) {
    const std::vector<unsigned char> png =
        assetgen::encodePng(assetgen::straightPixels(picture), assetgen::PngEncoding::Palette);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void usage() { std::cerr << "usage: assetgen [--no-contact-sheet] OUTPUT_FOLDER\n"; }

// Runs the generators on a few threads; the first failure is reported after all have stopped.
void runAll(const std::vector<std::function<void()>>& jobs) {
    std::mutex mutex;
    std::size_t next = 0;
    std::exception_ptr failure;
    auto worker = [&] {
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard lock(mutex);
                // After a failure no new job starts, but jobs already running finish normally.
                if (next >= jobs.size() || failure) return;
                // The job is taken under the lock and run outside it, so slow generators do not
                // hold each other up.
                job = jobs[next++];
            }
            try {
                job();
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, which becomes one thread; 16
    // becomes 8.
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < count; ++i) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    // All workers are joined by now, so failure can be read without the lock.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

int main(int argc, char** argv) {
    bool contactSheet = true;
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-contact-sheet") == 0)
            contactSheet = false;
        else if (out.empty() && argv[i][0] != '-')
            out = argv[i];
        else {
            usage();
            return 2;
        }
    }
    if (out.empty()) {
        usage();
        return 2;
    }
    try {
        using namespace assetgen;
        // The standard set at one pixel a stage pixel, and the HD set at two in hd/, drawn by the same code.
        constexpr int kScales[] = {1, 2};
        std::vector<std::unique_ptr<PackWriter>> bootstrap, game;
        for (const int scale : kScales) {
            const std::filesystem::path root = scale == 1 ? out : out / "hd";
            bootstrap.push_back(std::make_unique<PackWriter>(root, "bootstrap", scale));
            game.push_back(std::make_unique<PackWriter>(root, "game", scale));
        }
        std::vector<std::function<void()>> jobs;
        // A drawing runs once a set, each time at its pack's scale.
        const auto inEverySet = [&jobs](void (*add)(PackWriter&),
                                        std::vector<std::unique_ptr<PackWriter>>& packs) {
            for (const std::unique_ptr<PackWriter>& pack : packs)
                jobs.emplace_back([add, writer = pack.get()] {
                    const DrawScale drawn(writer->scale());
                    add(*writer);
                });
        };
        // Sounds once, for the standard set; the slowest jobs go first so that the threads finish together.
        jobs.emplace_back([&game] { addMusic(*game.front()); });
        for (auto add : {addExplosions, addSkillEffects, addBattleBackgrounds, addTitleScreen, addMuzzleFlashes,
                         addTutorial, addFonts})
            inEverySet(add, game);
        jobs.emplace_back([&game] { addSoundEffects(*game.front()); });
        for (auto add : {addHeroTanks, addEnemyTanks, addBossTanks, addWrecks, addRocket, addTapEffects,
                         addMainPanel, addHangar, addRanks, addOptions})
            inEverySet(add, game);
        inEverySet(addBootstrap, bootstrap);
        jobs.emplace_back([&bootstrap] { addEmptySound(*bootstrap.front()); });
        runAll(jobs);
        // A picture cut by its frame fails the build, in both sets.
        std::string cuts;
        for (const auto* packs : {&bootstrap, &game})
            for (const std::unique_ptr<PackWriter>& pack : *packs)
                for (const std::string& path : cutFrames(*pack))
                    cuts += " " + path + (pack->scale() == 1 ? "" : "@" + std::to_string(pack->scale()) + "x");
        if (!cuts.empty()) throw std::runtime_error("pictures cut by their frames:" + cuts);
        std::vector<PackWriter*> bootstraps, games;
        for (std::size_t set = 0; set < std::size(kScales); ++set) {
            if (set > 0) {
                bootstrap[set]->copySounds(*bootstrap.front());
                game[set]->copySounds(*game.front());
            }
            bootstraps.push_back(bootstrap[set].get());
            games.push_back(game[set].get());
        }
        runAll(
            {[&bootstraps] { PackWriter::writePacks(bootstraps); }, [&games] { PackWriter::writePacks(games); }});
        // Beside the packs, not in them: only the web page and the installed game show these.
        writePng(out / "favicon.png", drawFavicon());
        writePng(out / "icon-192.png", drawAppIcon(192, false));
        writePng(out / "icon-512.png", drawAppIcon(512, false));
        writePng(out / "icon-maskable-512.png", drawAppIcon(512, true));
        // iOS shows its home-screen icons opaque and rounds them itself.
        writePng(out / "apple-touch-icon.png", drawAppIcon(180, true));
        if (contactSheet)
            writeContactSheet(out / "contact_sheet.png", {bootstrap.front().get(), game.front().get()});
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
