// Our draw pass against a plain SDL loop drawing the same quads in one SDL_RenderGeometry call, both into SDL's
// software renderer on an off-screen surface (the rasteriser's time is in both). The Submit pair leaves the
// rasteriser out: the pass into a renderer that only takes the batches, against the plain loop's vertex
// building alone, so what the tree walk and batching cost shows on its own.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "alloc_counter.hpp"
#include "engine/display/draw_pass.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"

namespace {

// Both sides draw at this size, and scatter() spreads its positions over it, so they share one
// picture area.
constexpr int kWidth = 1136;
constexpr int kHeight = 640;
constexpr int kPage = 64;
constexpr int kQuad = 6;

// One sprite's placement, read alike by SpriteScene and PlainQuads; x and y are where its centre
// lands, and rotation is in degrees.
struct QuadSpec {
    double x, y, scaleX, scaleY, rotation, alpha;
};

// The same deterministic scatter for both sides: every sprite has its own place, scale (some mirrored),
// rotation and alpha.
std::vector<QuadSpec> scatter(int n) {
    std::vector<QuadSpec> quads;
    std::uint32_t seed = 12345;
    // Shifting out the low 8 bits leaves 24, and dividing by 2^24 gives a number from 0 up to but
    // not including 1. The unsigned product wraps by definition, so each run yields the same
    // series.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    for (int i = 0; i < n; ++i) {
        const double sx = 0.5 + next(), sy = 0.5 + next();
        // Each quad takes six draws in a fixed order, since a braced list is evaluated left to
        // right. Adding or swapping a draw changes all the quads after it. Scales lie from 0.5 up
        // to 1.5, negative in x for quads 0, 3, 6 and so on; alpha runs from 0.3 up to 1.
        quads.push_back(
            {next() * kWidth, next() * kHeight, i % 3 == 0 ? -sx : sx, sy, next() * 360, 0.3 + 0.7 * next()});
    }
    return quads;
}

struct Offscreen {
    Offscreen() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = std::make_unique<engine::SdlRenderer>(SDL_CreateSoftwareRenderer(surface));
        // With every byte at 200 the texels are themselves translucent, so even a quad of nearly
        // full alpha needs blending.
        std::vector<std::uint8_t> texels(kPage * kPage * 4, 200);
        page = renderer->createTexture(kPage, kPage, texels.data());
    }
    ~Offscreen() {
        // The software renderer draws into the surface, so it has to go first; left to the
        // member's own destructor, it would go only after this body had freed the surface.
        renderer.reset();
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::TextureHandle page;
};

// Takes the batches and nothing else.
class SinkRenderer final : public engine::Renderer {
public:
    // Handles count up from 1, as 0 is the value the asset loader reads as a failed upload.
    engine::TextureHandle createTexture(int, int, const std::uint8_t*) override { return ++textures_; }
    void destroyTexture(engine::TextureHandle) override {}
    // Restarting the count here makes drawCalls() report the latest frame, not the whole run.
    void beginFrame(int, int) override { calls_ = 0; }
    void setClip(const std::optional<engine::IntRect>&) override {}
    void drawTriangles(engine::TextureHandle, std::span<const engine::Vertex> vertices, std::span<const int>,
                       engine::BlendMode) override {
        // Lets the vertex pointer escape, so that with the ClobberMemory() in endFrame() the
        // compiler must treat the vertices as read and cannot drop the work that wrote them.
        benchmark::DoNotOptimize(vertices.data());
        ++calls_;
    }
    void endFrame() override { benchmark::ClobberMemory(); }
    bool readPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    int drawCalls() const override { return calls_; }

private:
    engine::TextureHandle textures_ = 0;
    int calls_ = 0;
};

// A root with n direct children, one sprite each. The entities sit behind unique_ptr, so the
// references given to root stay valid while the vector grows, and reverse member order destroys
// them before root and texture.
struct SpriteScene {
    SpriteScene(engine::TextureHandle page, int n) {
        texture.page = page;
        texture.pageWidth = texture.pageHeight = kPage;
        texture.x = texture.y = 8;
        texture.width = texture.height = kQuad;
        for (const QuadSpec& q : scatter(n)) {
            entities.push_back(std::make_unique<engine::Entity>());
            auto& s = entities.back()->add<engine::ImageSprite>(texture);
            // The anchor at 3, 3 is the middle of the 6 by 6 quad, matching the half that
            // PlainQuads subtracts, so both sides turn and scale about the same point.
            s.setXY(q.x, q.y).setScaleXY(q.scaleX, q.scaleY).setAnchor(kQuad / 2.0, kQuad / 2.0);
            s.rotation = q.rotation;
            s.alpha = q.alpha;
            root.addChild(*entities.back());
        }
    }
    engine::Texture texture;
    engine::Entity root;
    std::vector<std::unique_ptr<engine::Entity>> entities;
};

void runPass(benchmark::State& state, engine::Renderer& renderer, engine::TextureHandle page) {
    const SpriteScene scene(page, static_cast<int>(state.range(0)));
    engine::DrawPass pass(renderer);
    // One frame before counting starts, so that what only the first frame has to allocate stays
    // out of allocs/frame.
    pass.render(scene.root, kWidth, kHeight);
    const testsupport::AllocationScope allocations;
    for (auto _ : state) pass.render(scene.root, kWidth, kHeight);
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.count()) / static_cast<double>(state.iterations());
    // Read once after the loop, so it is the renderer's count as the last frame left it, not an
    // average.
    state.counters["calls/frame"] = renderer.drawCalls();
}

// What a hand-written loop does per quad: its transform, and four vertices in SDL's layout.
class PlainQuads {
public:
    // The sizing of vertices_ relies on quads_ being declared, and so filled, before it. Indices
    // never change and are built once: quad 1 gets 4, 5, 6, 6, 5, 7, two triangles sharing the
    // diagonal between its second and third corners.
    explicit PlainQuads(int n) : quads_(scatter(n)), vertices_(quads_.size() * 4) {
        for (int q = 0; q < n; ++q)
            for (int i : {0, 1, 2, 2, 1, 3}) indices_.push_back(q * 4 + i);
    }
    void build() {
        // The image starts at 8 in both directions and is square, so one pair serves u and v: 8/64
        // = 0.125 and 14/64 = 0.21875.
        const float u0 = 8.0f / kPage, u1 = (8.0f + kQuad) / kPage;
        const double half = kQuad / 2.0;
        SDL_Vertex* v = vertices_.data();
        for (const QuadSpec& q : quads_) {
            const double rad = q.rotation * 3.14159265358979323846 / 180;
            const double cs = std::cos(rad), sn = std::sin(rad);
            // Scale first, then rotation. At 90 degrees and scale 1 this is a = 0, b = 1, c = -1,
            // d = 0, so the corner at -3, -3 from the centre moves to 3, -3.
            const double a = cs * q.scaleX, b = sn * q.scaleX, c = -sn * q.scaleY, d = cs * q.scaleY;
            // Rounds to the nearest step, so 0.5 gives 127.5 and then 128; alpha stays within 0 to
            // 1, so the result fits a byte.
            const auto alpha = static_cast<Uint8>(std::lround(q.alpha * 255));
            const auto corner = [&](double lx, double ly, float u, float vv) {
                const double ox = lx - half, oy = ly - half;
                *v++ = {{static_cast<float>(a * ox + c * oy + q.x), static_cast<float>(b * ox + d * oy + q.y)},
                        {255, 255, 255, alpha},
                        {u, vv}};
            };
            // This order must match the index pattern of the constructor: top left, top right,
            // bottom left, bottom right, before the transform.
            corner(0, 0, u0, u0);
            corner(kQuad, 0, u1, u0);
            corner(0, kQuad, u0, u1);
            corner(kQuad, kQuad, u1, u1);
        }
    }
    void draw(SDL_Renderer* r, SDL_Texture* texture) const {
        SDL_RenderGeometry(r, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
    }
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }

private:
    std::vector<QuadSpec> quads_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

void OurDrawPass(benchmark::State& state) {
    Offscreen target;
    runPass(state, *target.renderer, target.page);
}

void PlainSdlLoop(benchmark::State& state) {
    Offscreen target;
    // The same kind of target as OurDrawPass, with SDL called directly on the renderer inside it.
    SDL_Renderer* r = target.renderer->native();
    SDL_Texture* texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPage, kPage);
    std::vector<std::uint8_t> texels(kPage * kPage * 4, 200);
    SDL_UpdateTexture(texture, nullptr, texels.data(), kPage * 4);
    // SDL creates textures without blending, which would make this side's pixels cheaper than
    // translucent ones.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    PlainQuads quads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        quads.build();
        quads.draw(r, texture);
        // SDL may queue the geometry until now, so presenting inside the loop keeps the
        // rasterising in the measured time.
        SDL_RenderPresent(r);
    }
    // Destroyed while its renderer still lives, as target goes only at the end of the scope.
    SDL_DestroyTexture(texture);
}

void SubmitOurDrawPass(benchmark::State& state) {
    SinkRenderer sink;
    runPass(state, sink, sink.createTexture(kPage, kPage, nullptr));
}

void SubmitPlainLoop(benchmark::State& state) {
    PlainQuads quads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        quads.build();
        // Together these two lines force each round's vertices to be written to memory, although
        // nothing draws them.
        benchmark::DoNotOptimize(quads.vertices().data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

// The arguments are the quad counts, reaching the functions through state.range(0).
BENCHMARK(OurDrawPass)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainSdlLoop)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SubmitOurDrawPass)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SubmitPlainLoop)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
