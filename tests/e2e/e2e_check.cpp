// Checks for the end-to-end scripts: reads the harness's JSON lines and PNG shots, and prepares saved games.
//   e2e_check value OUT LINE POINTER              prints the JSON value at POINTER of line LINE of OUT
//   e2e_check expect OUT LINE POINTER OP EXPECTED OP: == != ~= (numbers within 1e-9) has (an array element
//                                                 holding every field of EXPECTED); EXPECTED is JSON,
//                                                 file:PATH (a file's JSON) or line:N:POINTER of OUT
//   e2e_check find OUT LINE ASSET                 prints the id of the first node whose sprite shows ASSET
//   e2e_check png FILE W H [X Y COLOR]...         a W x H PNG; COLOR is RRGGBB or "nonblack"
//   e2e_check halves BIG SMALL MEAN FAR SHARE     BIG, each 2x2 block averaged, matches SMALL (half its size):
//                                                 the mean difference of a channel is at most MEAN (of 255),
//                                                 and at most a SHARE of the pixels differ by more than FAR in
//                                                 some channel; prints both
//   e2e_check make-save STORE EXPECTED_OUT        writes a saved game with a value of its own in every saved
//                                                 field into STORE, and the game state it holds to EXPECTED_OUT
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_data.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/storage/open_storage.hpp"
#include "qa/game_data_fields.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Thrown when a check does not hold or cannot be made. It is not a std::exception, so main catches
// it on its own.
struct CheckFailure {
    std::string message;
};

// Lines count from 1. Only the wanted line is parsed, so the lines before it need not be JSON.
Json readLine(const std::string& file, int wanted) {
    std::ifstream in(file);
    if (!in) throw CheckFailure{"cannot read " + file};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (number == wanted) return Json::parse(line);
    }
    throw CheckFailure{file + " has no line " + std::to_string(wanted)};
}

// Returns a reference into `json`, which must outlive its use. The text in the error is cut to 300
// characters, as a scene dump can be very long.
const Json& at(const Json& json, const std::string& pointer) {
    const Json::json_pointer path(pointer);
    if (!json.contains(path)) throw CheckFailure{"no " + pointer + " in " + json.dump().substr(0, 300)};
    return json.at(path);
}

// `line:N:POINTER` reads from the same output as the value it is compared with.
Json expectedValue(const std::string& text, const std::string& out) {
    if (text.starts_with("file:")) {
        std::ifstream in(text.substr(5));
        if (!in) throw CheckFailure{"cannot read " + text.substr(5)};
        return Json::parse(in);
    }
    if (text.starts_with("line:")) {
        // For "line:12:/money" the search starts after the first colon and finds the second at 7,
        // which leaves "12" as the line and "/money" as the pointer.
        const std::size_t colon = text.find(':', 5);
        if (colon == std::string::npos) throw CheckFailure{"expected line:N:POINTER, got " + text};
        // The line read here is a temporary, and the value is copied into the result before it
        // goes away.
        return at(readLine(out, std::stoi(text.substr(5, colon - 5))), text.substr(colon + 1));
    }
    return Json::parse(text);
}

// Fields that the element has beyond the expected ones are ignored, but each named field must
// match in full, nested values included. An element that is not an object is compared whole.
bool holdsFields(const Json& element, const Json& fields) {
    if (!element.is_object()) return element == fields;
    for (const auto& [key, value] : fields.items()) {
        if (!element.contains(key) || element[key] != value) return false;
    }
    return true;
}

bool compare(const Json& actual, const std::string& op, const Json& expected) {
    // An ordered_json object compares its keys in order too, so the same fields written in another
    // order are not equal.
    if (op == "==") return actual == expected;
    if (op == "!=") return actual != expected;
    // Allows for rounding: 0.1 + 0.2 matches 0.3 here, though not with ==. Anything but two
    // numbers fails to match.
    if (op == "~=") {
        return actual.is_number() && expected.is_number() &&
               std::abs(actual.get<double>() - expected.get<double>()) <= 1e-9;
    }
    if (op == "has") {
        if (!actual.is_array()) return false;
        for (const Json& element : actual)
            if (holdsFields(element, expected)) return true;
        return false;
    }
    throw CheckFailure{"unknown operator " + op};
}

// Looks at the node before its children and at the children in order, so the first match from the
// top wins. Each node must have the keys "sprite" and "children", since [] on a const value does
// not allow for a missing key; a sprite may be null. The result points into the scene, which must
// stay alive.
const Json* findAsset(const Json& node, const std::string& asset) {
    if (node["sprite"].is_object() && node["sprite"]["asset"] == asset) return &node;
    for (const Json& child : node["children"])
        if (const Json* found = findAsset(child, asset)) return found;
    return nullptr;
}

engine::DecodedImage readPng(const std::string& file) {
    engine::HeadlessPlatform platform;
    std::vector<std::uint8_t> bytes;
    engine::DecodedImage image;
    if (!platform.readFile(file, bytes) || bytes.empty()) throw CheckFailure{"cannot read " + file};
    if (!platform.decodeImage(bytes, image)) throw CheckFailure{file + " is not a PNG"};
    return image;
}

void checkHalves(const std::vector<std::string>& args) {
    const engine::DecodedImage big = readPng(args.at(0)), small = readPng(args.at(1));
    const double mean = std::stod(args.at(2)), share = std::stod(args.at(4));
    const int far = std::stoi(args.at(3));
    if (big.width != 2 * small.width || big.height != 2 * small.height)
        throw CheckFailure{args.at(0) + " is not twice the size of " + args.at(1)};
    double sum = 0;
    std::size_t farPixels = 0;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            bool isFar = false;
            for (int c = 0; c < 3; ++c) {
                int block = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        block += big.rgba[(static_cast<std::size_t>(2 * y + dy) * big.width + 2 * x + dx) * 4 + c];
                const double difference =
                    std::abs(block / 4.0 - small.rgba[(static_cast<std::size_t>(y) * small.width + x) * 4 + c]);
                sum += difference;
                isFar = isFar || difference > far;
            }
            if (isFar) ++farPixels;
        }
    const double pixels = static_cast<double>(small.width) * small.height;
    const double meanFound = sum / (pixels * 3), shareFound = static_cast<double>(farPixels) / pixels;
    std::cout << "mean " << meanFound << " far " << shareFound << '\n';
    if (meanFound > mean || shareFound > share)
        throw CheckFailure{"halved, " + args.at(0) + " differs from " + args.at(1) + " by " +
                           std::to_string(meanFound) + " a channel on average, and " + std::to_string(shareFound) +
                           " of its pixels by more than " + args.at(3)};
}

void checkPng(const std::vector<std::string>& args) {
    const engine::DecodedImage image = readPng(args.at(0));
    const int width = std::stoi(args.at(1));
    const int height = std::stoi(args.at(2));
    if (image.width != width || image.height != height) {
        throw CheckFailure{"the picture is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                           ", not " + args.at(1) + "x" + args.at(2)};
    }
    for (std::size_t i = 3; i + 2 < args.size(); i += 3) {
        const int x = std::stoi(args[i]);
        const int y = std::stoi(args[i + 1]);
        const std::size_t offset = (static_cast<std::size_t>(y) * image.width + x) * 4;
        const unsigned rgb = (image.rgba[offset] << 16) | (image.rgba[offset + 1] << 8) | image.rgba[offset + 2];
        const bool ok = args[i + 2] == "nonblack" ? rgb != 0 : rgb == std::stoul(args[i + 2], nullptr, 16);
        if (!ok) {
            char found[8];
            std::snprintf(found, sizeof found, "%06x", rgb);
            throw CheckFailure{"pixel (" + args[i] + ", " + args[i + 1] + ") is " + found + ", not " +
                               args[i + 2]};
        }
    }
}

// Fills the game data by hand rather than by playing, so a script can load the store and compare
// the result with the expected state. A saved field added to GameData needs a value here too, or
// the comparison will only see its default.
void makeSave(const std::string& store, const std::string& expectedOut) {
    auto storage = engine::openStorage(store);
    GameData data(*storage);
    data.money = 123.5;
    data.mission = 3;
    data.level = 7;
    data.rankId = 2;
    data.startHealth = 31.25;
    data.startDamage = 4.75;
    data.startCrit = 12.125;
    data.maxHeroLevel = 38;
    data.bossIndex = 4;
    data.bossHealth = 400 * 1.5 * 1.5;
    // About 67.6, which has no exact binary form, so a store that rounds its numbers would give
    // back a different value.
    data.bossDamage = 30 * 1.5 * 1.5 + 0.1;
    data.backgroundId = 2;
    data.isTutorComplete = true;
    // The values grow with the index, so tanks loaded in the wrong order are noticed: the second
    // tank gets health 31.5, damage 8.2 and levels 3, 4 and 5.
    for (int i = 0; i < 3; ++i) {
        TankData& tank = data.tanks[static_cast<std::size_t>(i)];
        tank.isOpen = true;
        tank.level = i;
        tank.health = 30.5 + i;
        tank.damage = 4.1 * (i + 1);
        tank.crit = 12.3 + i;
        tank.priceUpHealth = 10 * 1.1 * (i + 1);
        tank.priceUpDamage = 10 * 1.1 * 1.1 * (i + 1);
        tank.priceUpCrit = 10 * 1.1 * 1.1 * 1.1 * (i + 1);
        tank.lvlHealth = 2 + i;
        tank.lvlDamage = 3 + i;
        tank.lvlCrit = 4 + i;
    }
    data.save();
    // Exactly one save must be counted; otherwise the check fails before it writes the expected
    // state.
    if (data.saveCount != 1) throw CheckFailure{"the save did not reach " + store};
    std::ofstream(expectedOut) << qa::dumpGameData(data).dump() << '\n';
}

void run(const std::vector<std::string>& args) {
    const std::string& command = args.at(0);
    if (command == "value") {
        std::cout << at(readLine(args.at(1), std::stoi(args.at(2))), args.at(3)).dump() << '\n';
    } else if (command == "expect") {
        const Json actual = at(readLine(args.at(1), std::stoi(args.at(2))), args.at(3));
        const Json expected = expectedValue(args.at(5), args.at(1));
        if (!compare(actual, args.at(4), expected)) {
            throw CheckFailure{"line " + args.at(2) + " " + args.at(3) + ": " + actual.dump().substr(0, 2000) +
                               " " + args.at(4) + " " + expected.dump() + " does not hold"};
        }
    } else if (command == "find") {
        const Json scene = readLine(args.at(1), std::stoi(args.at(2)));
        const Json* node = findAsset(at(scene, "/root"), args.at(3));
        if (!node) throw CheckFailure{"no sprite shows " + args.at(3)};
        std::cout << (*node)["id"].dump() << '\n';
    } else if (command == "png") {
        checkPng({args.begin() + 1, args.end()});
    } else if (command == "halves") {
        checkHalves({args.begin() + 1, args.end()});
    } else if (command == "make-save") {
        makeSave(args.at(1), args.at(2));
    } else {
        throw CheckFailure{"unknown check " + command};
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.empty()) throw CheckFailure{"no check given"};
        run(args);
    } catch (const CheckFailure& failure) {
        std::cerr << "e2e_check: " << failure.message << '\n';
        return 1;
    } catch (const std::exception& error) {
        // Catches what the library calls throw, such as malformed JSON, a line number that is not
        // a number or a missing argument.
        std::cerr << "e2e_check: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
