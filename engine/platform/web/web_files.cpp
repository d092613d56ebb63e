/*
 * Starts the page's download of a folder and keeps what it delivers, under the folder's name and
 * the file's. A fetch gets a request number, which the script passes back with progress, arrivals
 * and the end; the exported C functions at the bottom turn those calls into method calls under the
 * fault guard. Calls for a request that has ended are ignored. The WebFiles object must stay alive
 * while a fetch runs, since the script holds its address.
 */
#include "engine/platform/web/web_files.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "engine/platform/web/web_page.hpp"

// The page (site.js) fetches the folder, counting the bytes as they arrive; here each file is handed over as
// soon as it is in, so that the game can take it while the rest downloads: bytes copied into the module's
// memory (the C side frees them), pictures as the page's decoded images, kept in Module.steelbarrageImages.
// The page's JavaScript below is not C++ to format.
// clang-format off
EM_JS(void, sb_fetch_folder, (engine::WebFiles* fetcher, int request, const char* folderText), {
    const folder = UTF8ToString(folderText);
    const pack = window.steelbarrageSite.pack(folder);
    let finished = false;
    pack.watch((received, total) => {
        if (!finished) Module._sb_files_received(fetcher, request, received, total);
    });
    const name = (file) => {
        const length = lengthBytesUTF8(file) + 1;
        const text = Module._malloc(length);
        stringToUTF8(file, text, length);
        return text;
    };
    pack.each((entry) => {
        if (finished) return;
        const images = (Module.steelbarrageImages = Module.steelbarrageImages || [null]);
        const file = name(entry.file);
        if (entry.image) {
            // Place 0 of the list is taken by null, so the first picture gets number 1 and 0 can
            // mean no picture.
            images.push(entry.image);
            Module._sb_files_image(fetcher, request, file, images.length - 1, entry.image.width, entry.image.height);
        } else {
            // At least one byte is asked for, as an allocation of zero may give null. The true
            // length is still passed, so an empty file arrives as an empty vector.
            const data = Module._malloc(Math.max(entry.bytes.length, 1));
            HEAPU8.set(entry.bytes, data);
            Module._sb_files_arrived(fetcher, request, file, data, entry.bytes.length);
        }
        Module._free(file);
    });
    pack.ready.then(() => {
        finished = true;
        Module._sb_files_finished(fetcher, request, 1);
    }, (error) => {
        console.error("Steel Barrage: cannot fetch " + folder + ": " + (error.message || String(error)));
        finished = true;
        Module._sb_files_finished(fetcher, request, 0);
    });
});

// clang-format on

namespace engine {

// Gives the caller a copy and leaves the stored file in place; on false, `bytes` is untouched.
bool WebFiles::read(const std::string& path, std::vector<std::uint8_t>& bytes) const {
    const auto found = files_.find(path);
    if (found == files_.end()) return false;
    bytes = found->second;
    return true;
}

bool WebFiles::readImage(const std::string& path, Image& image) const {
    const auto found = images_.find(path);
    if (found == images_.end()) return false;
    image = found->second;
    return true;
}

// For a folder already in, `done` runs before this returns, with no progress or arrivals. A folder
// still downloading does not count as in, so asking again starts a second request.
void WebFiles::fetchFolder(const std::string& folder, Progress progress, Arrived arrived, Done done) {
    if (hasFolder(folder)) {
        done(true);
        return;
    }
    const int request = nextRequest_++;
    // Recorded before the script starts, so that a call back made during it finds its request.
    requests_[request] = {folder, std::move(progress), std::move(arrived), std::move(done)};
    sb_fetch_folder(this, request, folder.c_str());
}

void WebFiles::received(int request, double bytes, double total) {
    const auto found = requests_.find(request);
    if (found != requests_.end() && found->second.progress)
        found->second.progress(static_cast<std::uint64_t>(bytes), static_cast<std::uint64_t>(total));
}

// The file is stored before its arrival is told, so the callback can read it at once. It gets the
// name within the folder: for folder "a" and file "b.ogg" it hears "b.ogg", while read() needs
// "a/b.ogg".
void WebFiles::arrived(int request, const std::string& file, std::vector<std::uint8_t> bytes) {
    const auto found = requests_.find(request);
    if (found == requests_.end()) return;
    files_[found->second.folder + "/" + file] = std::move(bytes);
    if (found->second.arrived) found->second.arrived(file);
}

void WebFiles::arrivedImage(int request, const std::string& file, Image image) {
    const auto found = requests_.find(request);
    if (found == requests_.end()) return;
    images_[found->second.folder + "/" + file] = image;
    if (found->second.arrived) found->second.arrived(file);
}

// The request is removed and the folder marked before `done` runs, so `done` sees the folder as
// fetched and may start another fetch. After a failure the files that did arrive stay readable,
// but the folder is not marked, and a later call fetches it again.
void WebFiles::finished(int request, bool ok) {
    const auto found = requests_.find(request);
    if (found == requests_.end()) return;
    Request done = std::move(found->second);
    requests_.erase(found);
    if (ok) folders_.insert(done.folder);
    if (done.done) done.done(ok);
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void sb_files_received(engine::WebFiles* files, int request, double bytes, double total) {
    engine::web_page::guarded([&] { files->received(request, bytes, total); });
}

EMSCRIPTEN_KEEPALIVE void sb_files_arrived(engine::WebFiles* files, int request, const char* file,
                                           std::uint8_t* data, int length) {
    std::vector<std::uint8_t> bytes(data, data + length);
    // The script's buffer ends here, before the callbacks run, so they do not run with two copies
    // in memory.
    std::free(data);
    engine::web_page::guarded([&] { files->arrived(request, file, std::move(bytes)); });
}

EMSCRIPTEN_KEEPALIVE void sb_files_image(engine::WebFiles* files, int request, const char* file, int image,
                                         int width, int height) {
    engine::web_page::guarded([&] { files->arrivedImage(request, file, {image, width, height}); });
}

EMSCRIPTEN_KEEPALIVE void sb_files_finished(engine::WebFiles* files, int request, int ok) {
    engine::web_page::guarded([&] { files->finished(request, ok != 0); });
}
}
