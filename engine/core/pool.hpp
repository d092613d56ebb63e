#pragma once

#include <algorithm>
#include <cassert>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Owns every object it makes. `take` hands out the most recently returned object first, else makes a new
// one; `put` takes it back. No limit, never shrinks; a warm take allocates nothing.
template <class T>
class Pool {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    explicit Pool(Factory factory, int prefill = 0) : factory_(std::move(factory)) {
        objects_.reserve(static_cast<std::size_t>(prefill));
        free_.reserve(static_cast<std::size_t>(prefill));
        for (int i = 0; i < prefill; ++i) {
            objects_.push_back(factory_());
            free_.push_back(objects_.back().get());
        }
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    T& take() {
        if (free_.empty()) {
            objects_.push_back(factory_());
            if (free_.capacity() < objects_.size()) free_.reserve(objects_.capacity());
            return *objects_.back();
        }
        T* object = free_.back();
        free_.pop_back();
        return *object;
    }

    void put(T& object) {
        assert(std::find(free_.begin(), free_.end(), &object) == free_.end());
        free_.push_back(&object);
    }

    // Objects made so far, and how many of them are waiting in the pool.
    int size() const { return static_cast<int>(objects_.size()); }
    int freeCount() const { return static_cast<int>(free_.size()); }

private:
    Factory factory_;
    std::vector<std::unique_ptr<T>> objects_;
    std::vector<T*> free_;
};

}  // namespace engine
