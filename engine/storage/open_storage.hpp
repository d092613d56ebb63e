#pragma once

#include <memory>
#include <string>

#include "engine/storage/storage.hpp"

namespace engine {

// The store of a run. ":memory:" gives a store that lasts for the run. A file that cannot be opened or
// created also gives one, so that play goes on. A file that is damaged or not a database is moved aside
// (to "<path>.damaged-<n>", never deleted) and a new store is started in its place.
std::unique_ptr<Storage> openStorage(const std::string& path);

}  // namespace engine
