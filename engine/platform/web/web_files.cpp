#include "engine/platform/web/web_files.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <utility>

// Fetches `folder/index.json`, then every file it lists, four at a time, counting the bytes as they arrive.
// Each file's bytes are copied into the module's memory and handed over; the C side frees them.
// The page's JavaScript below is not C++ to format.
// clang-format off
EM_JS(void, sb_fetch_folder, (engine::WebFiles* files, int request, const char* folderText), {
    const folder = UTF8ToString(folderText);
    const report = (received, total) => Module._sb_files_received(files, request, received, total);
    const fail = (why) => {
        console.error("Steel Barrage: cannot fetch " + folder + ": " + why);
        Module._sb_files_finished(files, request, 0);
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
                received += value.length;
                report(received, total);
            }
            let bytes = new Uint8Array(length);
            let at = 0;
            for (const part of parts) { bytes.set(part, at); at += part.length; }
            // A WebP page is decoded by the browser now, away from the frame; the module is given a token to
            // read its pixels by.
            if (entry.file.endsWith(".webp")) bytes = await Module.sbPictures.decode(bytes);
            const data = Module._malloc(Math.max(bytes.length, 1));
            HEAPU8.set(bytes, data);
            length = bytes.length;
            const nameLength = lengthBytesUTF8(entry.file) + 1;
            const name = Module._malloc(nameLength);
            stringToUTF8(entry.file, name, nameLength);
            Module._sb_files_arrived(files, request, name, data, length);
            Module._free(name);
        };
        const queue = index.slice();
        const worker = async () => { while (queue.length) await fetchOne(queue.shift()); };
        await Promise.all([worker(), worker(), worker(), worker()]);
        Module._sb_files_finished(files, request, 1);
    }).catch((error) => fail(error.message || String(error)));
});

// Pictures the browser decoded, kept as ImageBitmaps for the page's life (a WebGL context given back uploads
// its pages again, and the browser decodes only asynchronously). Their pixels come back
// through WebGL, exactly as stored: a 2D canvas would premultiply them and lose the colour of faint pixels.
EM_JS(void, sb_pictures_install, (), {
    if (Module.sbPictures) return;
    const bitmaps = new Map();
    let next = 1;
    let gl = null;
    Module.sbPictures = {
        decode: async (bytes) => {
            const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/webp" }),
                                                   { premultiplyAlpha: "none", colorSpaceConversion: "none" });
            const id = next++;
            bitmaps.set(id, bitmap);
            const token = new Uint8Array(16);
            const view = new DataView(token.buffer);
            token.set([83, 66, 80, 88]);  // "SBPX"
            view.setUint32(4, id, true);
            view.setUint32(8, bitmap.width, true);
            view.setUint32(12, bitmap.height, true);
            return token;
        },
        read: (id, target) => {
            const bitmap = bitmaps.get(id);
            if (!bitmap) return 0;
            if (!gl) {
                const canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(1, 1)
                                                                      : document.createElement("canvas");
                gl = canvas.getContext("webgl2");
                if (!gl) return 0;
            }
            const texture = gl.createTexture();
            gl.bindTexture(gl.TEXTURE_2D, texture);
            gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
            gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
            gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
            gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
            const framebuffer = gl.createFramebuffer();
            gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
            gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
            gl.pixelStorei(gl.PACK_ALIGNMENT, 1);
            gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE,
                          HEAPU8.subarray(target, target + bitmap.width * bitmap.height * 4));
            const ok = gl.getError() === gl.NO_ERROR;
            gl.bindFramebuffer(gl.FRAMEBUFFER, null);
            gl.deleteFramebuffer(framebuffer);
            gl.deleteTexture(texture);
            return ok ? 1 : 0;
        },
    };
});
EM_JS(int, sb_pictures_read, (int id, std::uint8_t* target), { return Module.sbPictures.read(id, target); });
// clang-format on

namespace engine {

bool readDecodedPicture(const std::vector<std::uint8_t>& token, DecodedImage& image) {
    if (token.size() != 16 || std::memcmp(token.data(), "SBPX", 4) != 0) return false;
    const auto word = [&token](std::size_t at) {
        return static_cast<std::uint32_t>(token[at]) | static_cast<std::uint32_t>(token[at + 1]) << 8 |
               static_cast<std::uint32_t>(token[at + 2]) << 16 | static_cast<std::uint32_t>(token[at + 3]) << 24;
    };
    const std::uint32_t id = word(4), width = word(8), height = word(12);
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    return sb_pictures_read(static_cast<int>(id), image.rgba.data()) != 0;
}

bool WebFiles::read(const std::string& path, std::vector<std::uint8_t>& bytes) const {
    const auto found = files_.find(path);
    if (found == files_.end()) return false;
    bytes = found->second;
    return true;
}

void WebFiles::fetchFolder(const std::string& folder, Progress progress, Done done) {
    if (hasFolder(folder)) {
        done(true);
        return;
    }
    const int request = nextRequest_++;
    requests_[request] = {folder, std::move(progress), std::move(done)};
    sb_pictures_install();
    sb_fetch_folder(this, request, folder.c_str());
}

void WebFiles::received(int request, double bytes, double total) {
    const auto found = requests_.find(request);
    if (found != requests_.end() && found->second.progress)
        found->second.progress(static_cast<std::uint64_t>(bytes), static_cast<std::uint64_t>(total));
}

void WebFiles::arrived(int request, const std::string& file, std::vector<std::uint8_t> bytes) {
    const auto found = requests_.find(request);
    if (found != requests_.end()) files_[found->second.folder + "/" + file] = std::move(bytes);
}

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
    files->received(request, bytes, total);
}

EMSCRIPTEN_KEEPALIVE void sb_files_arrived(engine::WebFiles* files, int request, const char* file,
                                           std::uint8_t* data, int length) {
    std::vector<std::uint8_t> bytes(data, data + length);
    std::free(data);
    files->arrived(request, file, std::move(bytes));
}

EMSCRIPTEN_KEEPALIVE void sb_files_finished(engine::WebFiles* files, int request, int ok) {
    files->finished(request, ok != 0);
}
}
