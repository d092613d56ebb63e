#pragma once

#include <functional>
#include <map>

#include "engine/storage/storage.hpp"

namespace engine {

// A store that lasts for the run: for `:memory:`, tests, and when no file can be used.
class MemoryStorage : public Storage {
public:
    std::optional<Value> get(std::string_view key) const override;

protected:
    bool commit(std::span<const Entry> entries) override;
    bool eraseAll() override;

private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
