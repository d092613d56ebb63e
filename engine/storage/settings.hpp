#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The player's settings, kept beside the saved game and not in it: a few named flags. A change is written at
// once, since the game may be gone the next moment.
class Settings {
public:
    using Flags = std::map<std::string, bool, std::less<>>;

    virtual ~Settings() = default;

    std::optional<bool> getBool(std::string_view key) const;
    // False when it could not be written; it still holds for the run.
    bool setBool(const std::string& key, bool value);

protected:
    explicit Settings(Flags flags) : flags_(std::move(flags)) {}
    // Writes every flag.
    virtual bool store(const Flags& flags) = 0;

private:
    Flags flags_;
};

// Settings that last the run: a store of `:memory:`, the tests.
class MemorySettings final : public Settings {
public:
    MemorySettings() : Settings({}) {}

protected:
    bool store(const Flags&) override { return true; }
};

}  // namespace engine
