#pragma once

#include "engine/platform/web/web_platform.hpp"
#include "qa/command_line.hpp"
#include "qa/run_backend.hpp"

namespace web {

// A run in the page: the canvas, Web Audio, the packs under "assets", the saved game in localStorage (or in
// memory with `?store=memory`). A shot has no file to go to: it becomes a line of standard output,
// {"shot": FILE, "png": base64}.
class WebBackend final : public qa::RunBackend {
public:
    // Over the page's files, which outlive every run of the page.
    WebBackend(const qa::Options& options, engine::WebFiles& files);

    engine::WebPlatform& page() { return platform_; }
    engine::Platform& platform() override { return platform_; }
    bool drawsFrames() const override { return !options_.script; }
    std::string assetRoot() const override { return "assets"; }
    int artScale() const override { return options_.art; }
    std::unique_ptr<engine::Storage> openStore() override;
    std::unique_ptr<engine::Storage> openAsideStore() override;
    std::unique_ptr<engine::Settings> openSettings() override;
    void resize(int width, int height) override { platform_.setWindowSize(width, height); }
    bool shot(engine::Engine& engine, const std::string& file) override;
    nlohmann::ordered_json takeSoundStarts() override;

private:
    const qa::Options options_;
    engine::WebPlatform platform_;
};

}  // namespace web
