#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"

namespace engine {

// A WebP file of a fetched folder is decoded by the browser as it arrives and stands in the folder as a token;
// this reads its pixels, straight into `image`. False for bytes that are no such token, or pixels gone.
bool readDecodedPicture(const std::vector<std::uint8_t>& token, DecodedImage& image);

// The page's files, fetched over HTTP from the folder the page was served from and kept in memory for the
// page's life. A folder is fetched whole: its `index.json`, written beside the files when the site is built,
// lists every file with its size, so the bytes received can be reported against a known total.
class WebFiles {
public:
    using Progress = std::function<void(std::uint64_t received, std::uint64_t total)>;
    using Done = std::function<void(bool ok)>;

    WebFiles() = default;
    // The page's script calls back with this object's address.
    WebFiles(const WebFiles&) = delete;
    WebFiles& operator=(const WebFiles&) = delete;

    // A file of a fetched folder; false when it was not fetched.
    bool read(const std::string& path, std::vector<std::uint8_t>& bytes) const;
    bool hasFolder(const std::string& folder) const { return folders_.count(folder) != 0; }

    // Starts fetching a folder's files; `progress` and then `done` run on the main thread between frames. A
    // folder already fetched reports done at once.
    void fetchFolder(const std::string& folder, Progress progress, Done done);

    // From the page's script (the fetch's callbacks).
    void received(int request, double bytes, double total);
    void arrived(int request, const std::string& file, std::vector<std::uint8_t> bytes);
    void finished(int request, bool ok);

private:
    struct Request {
        std::string folder;
        Progress progress;
        Done done;
    };
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files_;
    std::set<std::string, std::less<>> folders_;
    std::map<int, Request> requests_;
    int nextRequest_ = 1;
};

}  // namespace engine
