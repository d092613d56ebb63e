#pragma once

#include "engine/core/component.hpp"

namespace testsupport {

// A component that tells when it is destroyed: what deferred destruction is checked with.
class Mortal : public engine::ComponentKindOf<Mortal> {
public:
    SB_COMPONENT_NAME(Mortal)
    explicit Mortal(bool& destroyed) : destroyed_(destroyed) {}
    ~Mortal() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

}  // namespace testsupport
