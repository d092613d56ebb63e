/*
 * Records each frame's draws and vertices into a current pair of buffers, which endFrame swaps
 * with the last pair, so readers see a finished frame while the next one is built. Textures live
 * outside this cycle, in a list addressed by handle that persists from frame to frame.
 */
#include "engine/platform/headless/recording_renderer.hpp"

namespace engine {
namespace {
// Room for the busiest battle frame in both buffers from the start: the buffers alternate, so a new peak
// would otherwise allocate twice, whenever it first comes.
constexpr std::size_t kReservedDraws = 256;
constexpr std::size_t kReservedVertices = 16384;
}  // namespace

RecordingRenderer::RecordingRenderer() {
    for (auto* draws : {&current_, &last_}) draws->reserve(kReservedDraws);
    for (auto* vertices : {&currentVertices_, &lastVertices_}) vertices->reserve(kReservedVertices);
}

TextureHandle RecordingRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0) return 0;
    // Widened before multiplying, so a large texture does not overflow int.
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    textures_.push_back({width, height, std::vector<std::uint8_t>(rgba, rgba + bytes)});
    return static_cast<TextureHandle>(textures_.size());
}

void RecordingRenderer::destroyTexture(TextureHandle texture) {
    if (texture == 0 || texture > textures_.size()) return;
    // The slot is emptied but kept: erasing it would shift every later handle. A width of 0 marks
    // it as dead, and new textures go to the end, so a handle is not reused.
    textures_[texture - 1] = {};
}

const RecordingRenderer::TextureData* RecordingRenderer::texture(TextureHandle handle) const {
    if (handle == 0 || handle > textures_.size() || textures_[handle - 1].width == 0) return nullptr;
    return &textures_[handle - 1];
}

void RecordingRenderer::beginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    clip_.reset();
    current_.clear();
    currentVertices_.clear();
}

void RecordingRenderer::drawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                                      std::span<const int> indices, BlendMode blend) {
    // The vertex offset is taken before the insert below, so it is where this draw begins: after a
    // first draw of 4 vertices, the second starts at 4. Of the indices just the count is kept.
    current_.push_back({texture, static_cast<int>(vertices.size()), static_cast<int>(indices.size()), clip_, blend,
                        currentVertices_.size()});
    currentVertices_.insert(currentVertices_.end(), vertices.begin(), vertices.end());
}

void RecordingRenderer::endFrame() {
    // Swapping keeps both buffers' capacity, so steady frames record without allocating.
    current_.swap(last_);
    currentVertices_.swap(lastVertices_);
    lastWidth_ = width_;
    lastHeight_ = height_;
}

bool RecordingRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    rgba.clear();
    width = height = 0;
    return false;
}

}  // namespace engine
