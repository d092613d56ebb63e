/*
 * Downloads whole folders through the page's fetch and serves their files from memory. Each
 * download has a request number, which the script passes back through the exported C functions so
 * that bytes and progress reach the right folder and callbacks. Files are stored as they arrive,
 * but the folder counts as fetched only once the script reports success. Finishing removes the
 * request, and later calls with its number do nothing.
 */
#include "engine/platform/web/web_files.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

// Fetches `folder/index.json`, then every file it lists, four at a time, counting the bytes as they arrive.
// Each file's bytes are copied into the module's memory and handed over; the C side frees them.
// The page's JavaScript below is not C++ to format.
// clang-format off
EM_JS(void, sb_fetch_folder, (int request, const char* folderText), {
    const folder = UTF8ToString(folderText);
    const report = (received, total) => Module._sb_files_received(request, received, total);
    const fail = (why) => {
        console.error("Steel Barrage: cannot fetch " + folder + ": " + why);
        Module._sb_files_finished(request, 0);
    };
    fetch(folder + "/index.json").then((response) => {
        if (!response.ok) throw new Error("index.json: HTTP " + response.status);
        return response.json();
    }).then(async (index) => {
        const total = index.reduce((sum, entry) => sum + entry.bytes, 0);
        let received = 0;
        report(0, total);
        const fetchOne = async (entry) => {
            const response = await fetch(folder + "/" + entry.file);
            if (!response.ok) throw new Error(entry.file + ": HTTP " + response.status);
            const reader = response.body.getReader();
            const parts = [];
            let length = 0;
            for (;;) {
                const { done, value } = await reader.read();
                if (done) break;
                parts.push(value);
                length += value.length;
                // The four workers share this count; nothing is awaited between adding and
                // reporting, so no update is lost. With files of 300 and 700 bytes, chunks of 200
                // and 100 report 200 and then 300 of 1000.
                received += value.length;
                report(received, total);
            }
            const data = Module._malloc(Math.max(length, 1));
            let at = data;
            for (const part of parts) { HEAPU8.set(part, at); at += part.length; }
            const nameLength = lengthBytesUTF8(entry.file) + 1;
            const name = Module._malloc(nameLength);
            stringToUTF8(entry.file, name, nameLength);
            Module._sb_files_arrived(request, name, data, length);
            Module._free(name);
        };
        const queue = index.slice();
        const worker = async () => { while (queue.length) await fetchOne(queue.shift()); };
        await Promise.all([worker(), worker(), worker(), worker()]);
        Module._sb_files_finished(request, 1);
    }).catch((error) => fail(error.message || String(error)));
});
// clang-format on

namespace engine {

WebFiles& WebFiles::instance() {
    static WebFiles files;
    return files;
}

// Hands out a copy, so the caller may change it without touching the stored file; when the path is
// unknown, `bytes` stays as it was.
bool WebFiles::read(const std::string& path, std::vector<std::uint8_t>& bytes) const {
    const auto found = files_.find(path);
    if (found == files_.end()) return false;
    bytes = found->second;
    return true;
}

void WebFiles::fetchFolder(const std::string& folder, Progress progress, Done done) {
    // Here `done` runs before this function returns, and `progress` is not called. A folder still
    // on its way does not count, so asking again starts a second request.
    if (hasFolder(folder)) {
        done(true);
        return;
    }
    const int request = nextRequest_++;
    // Registered before the script starts, since its callbacks find the folder and functions by
    // this number.
    requests_[request] = {folder, std::move(progress), std::move(done)};
    sb_fetch_folder(request, folder.c_str());
}

void WebFiles::received(int request, double bytes, double total) {
    const auto found = requests_.find(request);
    if (found != requests_.end() && found->second.progress)
        found->second.progress(static_cast<std::uint64_t>(bytes), static_cast<std::uint64_t>(total));
}

void WebFiles::arrived(int request, const std::string& file, std::vector<std::uint8_t> bytes) {
    const auto found = requests_.find(request);
    // When one worker fails, the request ends while the others may still deliver; their files find
    // no request and are dropped.
    if (found != requests_.end()) files_[found->second.folder + "/" + file] = std::move(bytes);
}

void WebFiles::finished(int request, bool ok) {
    const auto found = requests_.find(request);
    if (found == requests_.end()) return;
    // Moved out and erased before the callback runs, so that `done` may start another fetch, which
    // changes the map.
    Request done = std::move(found->second);
    requests_.erase(found);
    // Recorded ahead of the callback, so `done` already sees the folder as fetched.
    if (ok) folders_.insert(done.folder);
    if (done.done) done.done(ok);
}

}  // namespace engine

extern "C" {

// These functions are called only from the script, so they need the keepalive mark to survive
// linking and C linkage for a predictable name.
EMSCRIPTEN_KEEPALIVE void sb_files_received(int request, double bytes, double total) {
    engine::WebFiles::instance().received(request, bytes, total);
}

EMSCRIPTEN_KEEPALIVE void sb_files_arrived(int request, const char* file, std::uint8_t* data, int length) {
    // An empty file comes with length 0 but a one-byte block, so the vector is empty and there is
    // still memory to free.
    std::vector<std::uint8_t> bytes(data, data + length);
    std::free(data);
    engine::WebFiles::instance().arrived(request, file, std::move(bytes));
}

EMSCRIPTEN_KEEPALIVE void sb_files_finished(int request, int ok) {
    engine::WebFiles::instance().finished(request, ok != 0);
}
}
