/*
 * Carries copy and paste requests to the browser's clipboard and brings the answers back to the
 * callbacks. A request stores its callback in a map under a new number and passes that number to
 * the script; the script answers with the same number, and the callback is taken out and run under
 * the page's fault guard. Copying and pasting both define the fallback box first, since their
 * scripts open it when the clipboard gives nothing.
 */
#include <emscripten.h>

#include <map>

#include "engine/platform/web/web_page.hpp"
#include "engine/platform/web/web_platform.hpp"

// The clipboard through navigator.clipboard. Where the browser refuses (no permission, an insecure page, an
// old browser), a box over the game shows the text selected, to copy by hand, or takes a paste.
// The page's JavaScript below is not C++ to format.
// clang-format off
EM_JS(void, sb_text_box_define, (), {
    if (window.steelbarrageTextBox) return;
    window.steelbarrageTextBox = (text, editable, done) => {
        const box = document.createElement("div");
        box.className = "sb-text-box";
        box.style.cssText = "position:fixed;left:50%;top:50%;transform:translate(-50%,-50%);z-index:10;" +
            "width:min(90vw,560px);padding:14px;border-radius:14px;background:#2b3441;border:3px solid #8c98a6;" +
            "color:#fff;font:16px sans-serif;display:flex;flex-direction:column;gap:10px";
        const label = document.createElement("div");
        label.textContent = editable ? "Paste your save code here:" : "Copy your save code:";
        const area = document.createElement("textarea");
        area.value = text;
        area.readOnly = !editable;
        area.rows = 5;
        area.style.cssText = "width:100%;box-sizing:border-box;font:14px monospace;word-break:break-all";
        const buttons = document.createElement("div");
        buttons.style.cssText = "display:flex;gap:10px;justify-content:flex-end";
        const close = (value) => { box.remove(); if (done) done(value); };
        const add = (caption, value) => {
            const button = document.createElement("button");
            button.textContent = caption;
            button.style.cssText = "font:16px sans-serif;padding:8px 16px";
            button.onclick = () => close(value());
            buttons.appendChild(button);
        };
        if (editable) {
            // Read at the click, so it holds what was pasted meanwhile. Load on an empty box gives
            // an empty string, which reaches C++ as a text, while Cancel gives null and arrives as
            // no text.
            add("Load", () => area.value);
            add("Cancel", () => null);
        } else {
            add("Done", () => null);
        }
        box.append(label, area, buttons);
        document.body.appendChild(box);
        area.focus();
        if (!editable) area.select();
    };
});

// The text is turned into a JavaScript string before anything asynchronous starts, because the
// caller's pointer need not outlive this call. A refused copy reports 0 as soon as the box is up,
// without waiting for it to be closed.
EM_JS(void, sb_clipboard_copy, (int id, const char* text), {
    const value = UTF8ToString(text);
    const done = (copied) => {
        if (!copied) window.steelbarrageTextBox(value, false, null);
        Module._sb_clipboard_copied(id, copied ? 1 : 0);
    };
    try {
        // A refusal rejects the promise, but a missing navigator.clipboard throws right here, so
        // both ways are handled.
        navigator.clipboard.writeText(value).then(() => done(true), () => done(false));
    } catch (error) {
        done(false);
    }
});

EM_JS(void, sb_clipboard_paste, (int id), {
    const give = (value) => {
        if (value === null) return Module._sb_clipboard_pasted(id, 0);
        const length = lengthBytesUTF8(value) + 1;
        const text = _malloc(length);
        stringToUTF8(value, text, length);
        Module._sb_clipboard_pasted(id, text);
        _free(text);
    };
    const ask = () => window.steelbarrageTextBox("", true, give);
    try {
        // An empty clipboard opens the box too, as an empty string counts as false.
        navigator.clipboard.readText().then((value) => value ? give(value) : ask(), ask);
    } catch (error) {
        ask();
    }
});
// clang-format on

namespace {

int nextRequest = 0;
std::map<int, std::function<void(bool)>> copies;
std::map<int, std::function<void(std::optional<std::string>)>> pastes;

}  // namespace

// The callback leaves the map before it runs, so it may start another request, and a repeated
// answer finds nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void sb_clipboard_copied(int id, int copied) {
    const auto found = copies.find(id);
    if (found == copies.end()) return;
    const auto done = std::move(found->second);
    copies.erase(found);
    engine::web_page::guarded([&] { done(copied != 0); });
}

extern "C" EMSCRIPTEN_KEEPALIVE void sb_clipboard_pasted(int id, const char* text) {
    const auto found = pastes.find(id);
    if (found == pastes.end()) return;
    const auto done = std::move(found->second);
    pastes.erase(found);
    engine::web_page::guarded([&] { done(text ? std::optional<std::string>(text) : std::nullopt); });
}

namespace engine {

// The callback is stored before the script is called: where the clipboard is missing, the answer
// comes back inside that call.
void WebPlatform::copyText(const std::string& text, std::function<void(bool copied)> done) {
    sb_text_box_define();
    const int id = ++nextRequest;
    copies.emplace(id, std::move(done));
    sb_clipboard_copy(id, text.c_str());
}

void WebPlatform::pasteText(std::function<void(std::optional<std::string> text)> done) {
    sb_text_box_define();
    const int id = ++nextRequest;
    pastes.emplace(id, std::move(done));
    sb_clipboard_paste(id);
}

}  // namespace engine
