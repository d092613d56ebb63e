// The command line: the input's NUL-separated words are the arguments after the program's name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "qa/command_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"steelbarrage"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    // The last word has no NUL after it: "a", NUL, "b" gives a and b, while a trailing NUL gives
    // an empty last argument. Empty input adds none.
    if (size > 0) words.push_back(std::move(word));
    // These pointers borrow from words, which must not change from here on.
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);

    const qa::ParsedOptions parsed = qa::parseCommandLine(static_cast<int>(words.size()), argv.data());
    // Options and an error message exclude each other: having both or neither aborts.
    if (parsed.options.has_value() == !parsed.error.empty()) std::abort();
    if (parsed.options && (parsed.options->windowWidth < 1 || parsed.options->windowHeight < 1)) std::abort();
    if (parsed.options && parsed.options->headless && !parsed.options->script) std::abort();
    return 0;
}
