#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "contact_sheet.hpp"
#include "generators.hpp"
#include "pack_writer.hpp"

namespace {

// Beside the packs, not in them: only the web page shows it.
void writeFavicon(const std::filesystem::path& file) {
    const std::vector<unsigned char> png = assetgen::drawFavicon().encodePng();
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
                if (next >= jobs.size() || failure) return;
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
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < count; ++i) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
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
        PackWriter bootstrap(out, "bootstrap");
        PackWriter game(out, "game");
        std::vector<std::function<void()>> jobs;
        // The slowest jobs go first so that the threads finish together.
        for (auto add :
             {addMusic, addExplosions, addSkillEffects, addBattleBackgrounds, addTitleScreen, addMuzzleFlashes,
              addTutorial, addFonts, addSoundEffects, addHeroTanks, addEnemyTanks, addBossTanks, addWrecks,
              addRocket, addTapEffects, addMainPanel, addHangar, addRanks, addOptions})
            jobs.emplace_back([add, &game] { add(game); });
        jobs.emplace_back([&bootstrap] { addBootstrap(bootstrap); });
        jobs.emplace_back([&bootstrap] { addEmptySound(bootstrap); });
        runAll(jobs);
        runAll({[&bootstrap] { bootstrap.writePack(); }, [&game] { game.writePack(); }});
        writeFavicon(out / "favicon.png");
        if (contactSheet) writeContactSheet(out / "contact_sheet.png", {&bootstrap, &game});
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
