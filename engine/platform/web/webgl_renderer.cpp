#include "engine/platform/web/webgl_renderer.hpp"

#include <GLES3/gl3.h>
#include <emscripten.h>

#include <cstddef>
#include <utility>

#include "engine/core/fatal.hpp"

// Uploads a picture the page decoded (straight alpha, as the browser was asked for) into the bound texture.
// The page's JavaScript below is not C++ to format.
// clang-format off
EM_JS(int, sb_upload_image, (int image), {
    const images = Module.steelbarrageImages;
    const picture = images && images[image];
    if (!picture) return 0;
    GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    GLctx.pixelStorei(GLctx.UNPACK_COLORSPACE_CONVERSION_WEBGL, GLctx.NONE);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA8, GLctx.RGBA, GLctx.UNSIGNED_BYTE, picture);
    return 1;
});
// clang-format on

namespace engine {
namespace {

void sampleLinearClamped() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Positions arrive in window pixels, y down; colours as bytes; the texture's straight alpha is multiplied by
// the vertex colour as SDL's renderer does. The viewport's size is an attribute with no array behind it (one
// value for every vertex) and the image is texture unit 0, a sampler's default: a uniform's location would be
// one more wait for the graphics process while the page starts.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 texCoord;
layout(location = 3) in vec2 viewportSize;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
    vColor = color;
    vTexCoord = texCoord;
    gl_Position = vec4(position.x / viewportSize.x * 2.0 - 1.0, 1.0 - position.y / viewportSize.y * 2.0, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D image;
in vec4 vColor;
in vec2 vTexCoord;
out vec4 fragColor;
void main() {
    fragColor = texture(image, vTexCoord) * vColor;
})";

// Frames drawn before the program's link is checked: asked at once, the answer would wait for the graphics
// process to compile it, on the main thread while the page starts; by then it has long been compiled.
constexpr int kFramesBeforeProgramCheck = 30;

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

WebGlRenderer::WebGlRenderer() { makeProgram(); }

void WebGlRenderer::makeProgram() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    framesUnchecked_ = 0;
    glUseProgram(program_);

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

WebGlRenderer::~WebGlRenderer() {
    for (const GLuint texture : textures_)
        if (texture) glDeleteTextures(1, &texture);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

unsigned WebGlRenderer::upload(int width, int height, const std::uint8_t* rgba) {
    // The size is what glGetError would catch; asking it would wait for the graphics process to finish all it
    // was given (the first frame's shaders among them), on the main thread.
    if (!fitsTexture(width, height)) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (!texture) return 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    sampleLinearClamped();
    return texture;
}

bool WebGlRenderer::fitsTexture(int width, int height) {
    if (maxTextureSize_ == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    return width > 0 && height > 0 && width <= maxTextureSize_ && height <= maxTextureSize_;
}

unsigned WebGlRenderer::uploadImage(int image) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (!texture) return 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
    if (!sb_upload_image(image)) {
        glDeleteTextures(1, &texture);
        boundTexture_ = 0;
        return 0;
    }
    // No glGetError here: it would wait for the upload itself, on the main thread, while the game loads.
    sampleLinearClamped();
    return texture;
}

TextureHandle WebGlRenderer::createTextureFromImage(int width, int height, int image, PixelSource source) {
    if (!fitsTexture(width, height)) return 0;
    const GLuint texture = uploadImage(image);
    if (!texture) return 0;
    return keep(texture, {width, height, std::move(source), {}, image});
}

TextureHandle WebGlRenderer::keep(unsigned texture, Pixels pixels) {
    for (std::size_t i = 0; i < textures_.size(); ++i) {
        if (textures_[i] == 0 && !pixels_[i].released) {
            textures_[i] = texture;
            pixels_[i] = std::move(pixels);
            return static_cast<TextureHandle>(i + 1);
        }
    }
    textures_.push_back(texture);
    pixels_.push_back(std::move(pixels));
    return static_cast<TextureHandle>(textures_.size());
}

TextureHandle WebGlRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0) return 0;
    const GLuint texture = upload(width, height, rgba);
    if (!texture) return 0;
    // Only small textures come without a source (the draw pass's white pixel): a copy costs next to nothing.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return keep(texture, {width, height, nullptr, std::vector<std::uint8_t>(rgba, rgba + bytes)});
}

TextureHandle WebGlRenderer::createTexture(int width, int height, const std::uint8_t* rgba, PixelSource source) {
    if (!source) return createTexture(width, height, rgba);
    if (width <= 0 || height <= 0) return 0;
    const GLuint texture = upload(width, height, rgba);
    if (!texture) return 0;
    return keep(texture, {width, height, std::move(source), {}});
}

bool WebGlRenderer::restoreContext() {
    // The lost context's names mean nothing now; the handles the game holds stay as they were.
    makeProgram();
    blend_.reset();
    boundTexture_ = 0;
    for (std::size_t i = 0; i < textures_.size(); ++i) {
        if (textures_[i] == 0) continue;
        Pixels& pixels = pixels_[i];
        if (pixels.image != 0) {
            textures_[i] = uploadImage(pixels.image);
            if (textures_[i] == 0) return false;
            continue;
        }
        std::vector<std::uint8_t> again;
        if (pixels.source && !pixels.source(again)) return false;
        const std::vector<std::uint8_t>& rgba = pixels.source ? again : pixels.copy;
        textures_[i] = upload(pixels.width, pixels.height, rgba.data());
        if (textures_[i] == 0) return false;
    }
    return true;
}

void WebGlRenderer::destroyTexture(TextureHandle texture) {
    if (texture == 0 || texture > textures_.size()) return;
    if (textures_[texture - 1] != 0) {
        if (boundTexture_ == textures_[texture - 1]) boundTexture_ = 0;
        glDeleteTextures(1, &textures_[texture - 1]);
        textures_[texture - 1] = 0;
    }
    pixels_[texture - 1] = {};
}

bool WebGlRenderer::releaseTexture(TextureHandle texture) {
    if (texture == 0 || texture > textures_.size()) return false;
    Pixels& pixels = pixels_[texture - 1];
    if (pixels.released) return true;
    // Only what can be had again goes: a page's picture or source, not a small texture's only copy.
    if (textures_[texture - 1] == 0 || (pixels.image == 0 && !pixels.source)) return false;
    if (boundTexture_ == textures_[texture - 1]) boundTexture_ = 0;
    glDeleteTextures(1, &textures_[texture - 1]);
    textures_[texture - 1] = 0;
    pixels.released = true;
    return true;
}

bool WebGlRenderer::restoreTexture(TextureHandle texture) {
    if (texture == 0 || texture > textures_.size()) return false;
    Pixels& pixels = pixels_[texture - 1];
    if (!pixels.released) return textures_[texture - 1] != 0;
    std::vector<std::uint8_t> again;
    if (pixels.image == 0 && !pixels.source(again)) return false;
    const GLuint restored =
        pixels.image != 0 ? uploadImage(pixels.image) : upload(pixels.width, pixels.height, again.data());
    if (restored == 0) return false;
    textures_[texture - 1] = restored;
    pixels.released = false;
    return true;
}

void WebGlRenderer::beginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    glBindVertexArray(vertexArray_);
    glVertexAttrib2f(3, static_cast<float>(width), static_cast<float>(height));
}

void WebGlRenderer::setClip(const std::optional<IntRect>& clip) {
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // In a 600-pixel-high frame, a clip at y 100 with height 50 starts at GL row 600 - 100 - 50 =
    // 450.
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom.
    glScissor(clip->x, height_ - clip->y - clip->height, clip->width, clip->height);
}

void WebGlRenderer::drawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                                  std::span<const int> indices, BlendMode blend) {
    if (texture == 0 || texture > textures_.size() || indices.empty()) return;
    // A page let go while something still draws it comes back at once rather than leave a hole.
    if (textures_[texture - 1] == 0 && !(pixels_[texture - 1].released && restoreTexture(texture))) return;
    if (blend_ != blend) {
        if (blend == BlendMode::None) {
            glDisable(GL_BLEND);
        } else {
            // SDL's blend: colour by source alpha, alpha kept towards opaque.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        blend_ = blend;
    }
    const GLuint name = textures_[texture - 1];
    if (boundTexture_ != name) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

void WebGlRenderer::endFrame() {
    // The browser presents the canvas when the frame's callback returns.
    lastDrawCalls_ = drawCalls_;
    if (framesUnchecked_ >= 0 && ++framesUnchecked_ >= kFramesBeforeProgramCheck) checkProgram();
}

void WebGlRenderer::checkProgram() {
    framesUnchecked_ = -1;
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked) return;
    char log[512] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    fatal(std::string("WebGL: the program does not link: ") + log);
}

bool WebGlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // The size is zero until the first beginFrame, so there is nothing to read before it.
    if (width_ <= 0 || height_ <= 0) return false;
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height_));
    // Clipping stays off afterwards, so a caller that goes on drawing must set its clip again.
    glDisable(GL_SCISSOR_TEST);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    rgba.resize(flipped.size());
    // GL returns the bottom row first: with a height of 3, output row 0 is copied from row 2.
    for (int y = 0; y < height_; ++y)
        std::copy_n(flipped.data() + row * static_cast<std::size_t>(height_ - 1 - y), row,
                    rgba.data() + row * static_cast<std::size_t>(y));
    width = width_;
    height = height_;
    return true;
}

}  // namespace engine
