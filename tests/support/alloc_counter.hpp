#pragma once

#include <cstdint>

namespace testsupport {

// Heap allocations made by this process so far (operator new in all its forms).
std::uint64_t allocationCount();

// Counts the allocations made while it lives.
class AllocationScope {
public:
    AllocationScope() : start_(allocationCount()) {}
    std::uint64_t count() const { return allocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace testsupport
