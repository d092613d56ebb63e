#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The page's files, fetched over HTTP from the folder the page was served from and kept in memory for the
// page's life. A folder is fetched whole: its `index.json`, written beside the files when the site is built,
// lists every file with its size, so the bytes received can be reported against a known total. The page starts
// these fetches itself as it opens, while the game's code is still on its way, and decodes pictures in the
// browser, off the main thread: a picture arrives as a decoded image the page holds, not as bytes.
class WebFiles {
public:
    using Progress = std::function<void(std::uint64_t received, std::uint64_t total)>;
    using Arrived = std::function<void(const std::string& file)>;
    using Done = std::function<void(bool ok)>;

    WebFiles() = default;
    // The page's script calls back with this object's address.
    WebFiles(const WebFiles&) = delete;
    WebFiles& operator=(const WebFiles&) = delete;

    // A file of a fetched folder; false when it was not fetched.
    bool read(const std::string& path, std::vector<std::uint8_t>& bytes) const;
    // A picture (PNG or WebP) of a fetched folder as the page decoded it; the page keeps it for its life, so
    // that a lost graphics context can have it again. Its bytes are not kept. False when there is none.
    struct Image {
        int id = 0;  // the page's handle, for WebGlRenderer::createTextureFromImage
        int width = 0;
        int height = 0;
    };
    bool readImage(const std::string& path, Image& image) const;
    bool hasFolder(const std::string& folder) const { return folders_.count(folder) != 0; }

    // Starts fetching a folder's files; `progress`, `arrived` for each file once it can be read, and then `done`
    // run on the main thread between frames. A folder already fetched reports done at once.
    void fetchFolder(const std::string& folder, Progress progress, Arrived arrived, Done done);

    // From the page's script (the fetch's callbacks).
    void received(int request, double bytes, double total);
    void arrived(int request, const std::string& file, std::vector<std::uint8_t> bytes);
    void arrivedImage(int request, const std::string& file, Image image);
    void finished(int request, bool ok);

private:
    struct Request {
        std::string folder;
        Progress progress;
        Arrived arrived;
        Done done;
    };
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files_;
    std::map<std::string, Image, std::less<>> images_;
    std::set<std::string, std::less<>> folders_;
    std::map<int, Request> requests_;
    int nextRequest_ = 1;
};

}  // namespace engine
