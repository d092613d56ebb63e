/*
 * Serves a run in the page: it opens the run's stores, lists the sounds started and prints
 * screenshots as JSON lines. The three open functions test the same store option, so the saved
 * game, the aside copy and the settings all live in memory or all in the browser.
 */
#include "web/web_backend.hpp"

#include <iostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/png_codec.hpp"
#include "engine/platform/web/web_storage.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/storage/memory_storage.hpp"
#include "web/base64.hpp"

namespace web {
namespace {

// Each store has a key of its own, so writing one leaves the other two untouched.
constexpr const char* kSaveKey = "steelbarrage.save";
constexpr const char* kAsideKey = "steelbarrage.save.beforeLoad";
constexpr const char* kSettingsKey = "steelbarrage.settings";

}  // namespace

WebBackend::WebBackend(const qa::Options& options, engine::WebFiles& files) : options_(options), platform_(files) {
    // A scripted page lists its sounds in `dump state`, as a headless run does.
    if (options_.script) platform_.audioDevice().recordStarts();
}

nlohmann::ordered_json WebBackend::takeSoundStarts() {
    nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
    for (const auto& start : platform_.audioDevice().takeStarts())
        sounds.push_back({{"path", start.path}, {"volume", start.volume}, {"loop", start.loop}});
    return sounds;
}

std::unique_ptr<engine::Storage> WebBackend::openStore() {
    if (options_.store == ":memory:") return std::make_unique<engine::MemoryStorage>();
    return engine::WebStorage::open(kSaveKey);
}

std::unique_ptr<engine::Storage> WebBackend::openAsideStore() {
    if (options_.store == ":memory:") return std::make_unique<engine::MemoryStorage>();
    return engine::WebStorage::open(kAsideKey);
}

std::unique_ptr<engine::Settings> WebBackend::openSettings() {
    if (options_.store == ":memory:") return std::make_unique<engine::MemorySettings>();
    return engine::openWebSettings(kSettingsKey);
}

bool WebBackend::shot(engine::Engine& engine, const std::string& file) {
    // A scripted run does not draw its frames, so the picture is drawn here before its pixels are
    // read.
    engine.draw();
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> png;
    // The order matters: readPixels fills the size and pixels that encodePng takes, and if either
    // fails, nothing is printed.
    if (!platform_.renderer().readPixels(rgba, width, height) || !engine::encodePng(width, height, rgba, png))
        return false;
    const nlohmann::ordered_json line = {{"shot", file}, {"png", base64(png)}};
    // dump without an indent keeps the object on one line, and endl flushes it at once.
    std::cout << line.dump() << std::endl;
    return true;
}

}  // namespace web
