/*
 * Turns the text of a bitmap font description into glyph, kerning and page tables, and looks them
 * up. parse cuts the text into lines, and FntLine splits each into a tag and its pairs, which
 * parse reads by name. Checks that span several lines wait until the whole text is read, so the
 * lines may come in any order. Malformed input throws std::runtime_error, with the line number
 * where a single line is to blame.
 */
#include "engine/display/bitmap_font.hpp"

#include <charconv>
#include <stdexcept>

namespace engine {
namespace {

// Packs the pair into one key: 65 and 86 give 65 × 2^32 + 86. The unsigned cast stops a negative
// second from filling the upper half with ones and wiping out first.
long long kerningKey(int first, int second) {
    return (static_cast<long long>(first) << 32) | static_cast<unsigned int>(second);
}

// One line of a .fnt file: a tag followed by key=value pairs, values optionally in double quotes.
class FntLine {
public:
    // The tag and pairs are views into the given line, so the text must outlive this object; parse
    // copies what it keeps. An empty line gives an empty tag, which parse passes over.
    FntLine(std::string_view line, int number) : number_(number) {
        std::size_t i = 0;
        skipSpaces(line, i);
        const std::size_t tagStart = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        tag = line.substr(tagStart, i - tagStart);
        while (true) {
            skipSpaces(line, i);
            if (i >= line.size()) break;
            // A key ends at '=' or a space, so no space may stand around '='. In "x = 5", x gets
            // an empty value, and number("x") then fails.
            const std::size_t keyStart = i;
            while (i < line.size() && line[i] != '=' && !isSpace(line[i])) ++i;
            const std::string_view key = line.substr(keyStart, i - keyStart);
            std::string_view value;
            if (i < line.size() && line[i] == '=') {
                ++i;
                if (i < line.size() && line[i] == '"') {
                    // The value runs to the next quote, spaces included; there is no escape for a
                    // quote inside it.
                    const std::size_t close = line.find('"', i + 1);
                    if (close == std::string_view::npos)
                        fail("unterminated quoted value of '" + std::string(key) + "'");
                    value = line.substr(i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    const std::size_t valueStart = i;
                    while (i < line.size() && !isSpace(line[i])) ++i;
                    value = line.substr(valueStart, i - valueStart);
                }
            }
            pairs_.push_back({key, value});
        }
    }

    std::string_view tag;

    bool has(std::string_view key) const { return find(key) != nullptr; }

    std::string_view text(std::string_view key) const {
        const std::string_view* v = find(key);
        if (!v) fail("missing '" + std::string(key) + "'");
        return *v;
    }

    int number(std::string_view key) const {
        const std::string_view v = text(key);
        int result = 0;
        const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), result);
        // from_chars stops at the first character it cannot use, so the end is checked too: "12px"
        // and "1.5" are refused, "-3" is accepted. An empty value or one too large for int sets
        // the error.
        if (error != std::errc() || end != v.data() + v.size())
            fail("'" + std::string(key) + "' is not a whole number: '" + std::string(v) + "'");
        return result;
    }

    // The fallback stands in for a missing key only; a value that is present but malformed still
    // throws.
    int number(std::string_view key, int fallback) const { return has(key) ? number(key) : fallback; }

    [[noreturn]] void fail(const std::string& reason) const {
        throw std::runtime_error("bitmap font, line " + std::to_string(number_) + ": " + reason);
    }

private:
    struct Pair {
        std::string_view key, value;
    };
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
    static void skipSpaces(std::string_view s, std::size_t& i) {
        while (i < s.size() && isSpace(s[i])) ++i;
    }
    // If a key is repeated on a line, the first one wins.
    const std::string_view* find(std::string_view key) const {
        for (const Pair& p : pairs_)
            if (p.key == key) return &p.value;
        return nullptr;
    }

    int number_;
    std::vector<Pair> pairs_;
};

}  // namespace

BitmapFont BitmapFont::parse(std::string_view fntText) {
    BitmapFont font;
    bool sawCommon = false;
    int declaredPages = -1;
    int lineNumber = 0;
    while (!fntText.empty()) {
        const std::size_t eol = fntText.find('\n');
        const std::string_view raw = fntText.substr(0, eol);
        // The last line may lack a newline: the rest of the text is then taken whole and the loop
        // ends.
        fntText = eol == std::string_view::npos ? std::string_view{} : fntText.substr(eol + 1);
        ++lineNumber;
        const FntLine line(raw, lineNumber);
        if (line.tag == "common") {
            font.lineHeight = line.number("lineHeight");
            font.base = line.number("base");
            // -1 means that no page count was declared, which skips the comparison at the end.
            declaredPages = line.number("pages", -1);
            if (font.lineHeight <= 0) line.fail("lineHeight must be positive");
            sawCommon = true;
        } else if (line.tag == "page") {
            const int id = line.number("id");
            const std::string_view file = line.text("file");
            if (id < 0 || id > 255) line.fail("page id out of range");
            if (file.empty()) line.fail("page without a file");
            // Pages may come in any order. Page 2 arriving first makes the list three long, with 0
            // and 1 left empty until their own lines fill them. The range check above keeps the
            // list at 256 entries or fewer.
            if (font.pageFiles.size() <= static_cast<std::size_t>(id)) font.pageFiles.resize(id + 1);
            font.pageFiles[id] = std::string(file);
        } else if (line.tag == "char") {
            Glyph g;
            g.id = line.number("id");
            g.x = line.number("x");
            g.y = line.number("y");
            g.width = line.number("width");
            g.height = line.number("height");
            g.xOffset = line.number("xoffset", 0);
            g.yOffset = line.number("yoffset", 0);
            g.xAdvance = line.number("xadvance");
            g.page = line.number("page", 0);
            if (g.width < 0 || g.height < 0) line.fail("negative glyph size");
            // A repeated id replaces the earlier glyph.
            font.glyphs[g.id] = g;
        } else if (line.tag == "kerning") {
            font.kernings[kerningKey(line.number("first"), line.number("second"))] = line.number("amount");
        }
        // "info", "chars", "kernings" and unknown tags carry nothing the layout needs.
    }
    if (!sawCommon) throw std::runtime_error("bitmap font: no 'common' line");
    if (font.pageFiles.empty()) throw std::runtime_error("bitmap font: no page");
    // A name still empty marks a gap: ids 0 and 2 alone leave entry 1 empty, and this throws for
    // page 1.
    for (std::size_t i = 0; i < font.pageFiles.size(); ++i)
        if (font.pageFiles[i].empty())
            throw std::runtime_error("bitmap font: page " + std::to_string(i) + " missing");
    if (declaredPages >= 0 && declaredPages != static_cast<int>(font.pageFiles.size()))
        throw std::runtime_error("bitmap font: 'common' declares " + std::to_string(declaredPages) +
                                 " pages, found " + std::to_string(font.pageFiles.size()));
    // Checked only now because a char line may come before the line of its page. Once this passes,
    // each glyph's page is a valid index into pageFiles.
    for (const auto& [id, g] : font.glyphs)
        if (g.page < 0 || g.page >= static_cast<int>(font.pageFiles.size()))
            throw std::runtime_error("bitmap font: glyph " + std::to_string(id) + " on missing page " +
                                     std::to_string(g.page));
    return font;
}

// The pointer leads into glyphs, so it is good only while that entry exists; null means the font
// has no such glyph.
const BitmapFont::Glyph* BitmapFont::glyph(int codepoint) const {
    const auto it = glyphs.find(codepoint);
    return it == glyphs.end() ? nullptr : &it->second;
}

// Order counts: the amount for (65, 86) is not found under (86, 65). A pair without an entry gives
// 0.
int BitmapFont::kerning(int first, int second) const {
    if (kernings.empty()) return 0;
    const auto it = kernings.find(kerningKey(first, second));
    return it == kernings.end() ? 0 : it->second;
}

}  // namespace engine
