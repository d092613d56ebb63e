#pragma once

namespace engine {

// What one drawn frame cost the renderer: its calls of drawTriangles and the quads they carried.
struct DrawStats {
    int drawCalls = 0;
    int quads = 0;
};

}  // namespace engine
