#include "engine/render/GlBackend.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

namespace engine
{

namespace
{
// How long a window waits at most for a named X display that turns it away (see Init): 10 s
// in all, ending as soon as the display takes it; a loaded machine resets Xvfb slowly.
constexpr int displayRetries = 200;
constexpr Uint32 displayRetryMs = 50;
// Indices drawn between flushes of the device's work (see DrawCamera): 4,000 quads, a multiple
// of the six indices of a pair of triangles. Each flush wakes every one of the software
// renderer's threads and starts a new scene; at a few per frame its threads still keep up
// with this thread, while one every few hundred quads cost more in waking than it gained.
constexpr std::uint32_t flushIndices = 24000;
// A redraw rectangle of at most one part in this many of the window is written into it from the
// frame read back (WindowPixelPut); a larger one is copied through the back buffer, as the X
// library's plain image requests would cost more than the second pass.
constexpr long long directPutShare = 8;

// A texture's copy on the device.
struct GlTexture final : GpuResource
{
    GLuint id = 0;
    std::weak_ptr<int> owner;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    // Every texel as uploaded has this colour (as sampled, 0..1): drawn without sampling.
    bool oneColor = false;
    Vec4 color{1.0f};
    // Every texel as uploaded has alpha 1: drawn with it, fully opaque colour needs no blending.
    bool opaque = false;
    ~GlTexture() override
    {
        if (!owner.expired()) glDeleteTextures(1, &id);
    }
};

// A render texture's framebuffers: with its depth buffer, and of its colour alone. The depth
// buffer (0 until then) is made by the first pass that tests against it: the software renderer
// fills a buffer's memory when it is made, and most targets are drawn without one.
struct GlTarget final : GpuResource
{
    GLuint framebuffer = 0;
    GLuint colorFramebuffer = 0;
    GLuint depth = 0;
    std::weak_ptr<int> owner;
    ~GlTarget() override
    {
        if (owner.expired()) return;
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteFramebuffers(1, &colorFramebuffer);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

struct Layout
{
    GLint internalFormat;
    GLenum format;
    GLint swizzle[4];
};

Layout LayoutOf(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::RGBA32:
        return {GL_RGBA8, GL_RGBA, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    case TextureFormat::ARGB32:
        // Bytes a, r, g, b arrive in the red, green, blue and alpha slots.
        return {GL_RGBA8, GL_RGBA, {GL_GREEN, GL_BLUE, GL_ALPHA, GL_RED}};
    case TextureFormat::RGB24:
        return {GL_RGB8, GL_RGB, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    case TextureFormat::Alpha8:
        return {GL_R8, GL_RED, {GL_ONE, GL_ONE, GL_ONE, GL_RED}};
    }
    return {GL_RGBA8, GL_RGBA, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
}

// Whether every texel of `texture` has one colour, and which, as the shader would sample it.
bool OneColor(const Texture& texture, Vec4& color)
{
    const std::span<const std::uint8_t> bytes = texture.RawData();
    const auto size = static_cast<std::size_t>(texture.BytesPerPixel());
    if (bytes.size() < size) return false;
    for (std::size_t at = size; at < bytes.size(); at += size)
        if (std::memcmp(bytes.data(), bytes.data() + at, size) != 0) return false;
    auto unit = [&bytes](std::size_t i) { return static_cast<float>(bytes[i]) / 255.0f; };
    switch (texture.Format())
    {
    case TextureFormat::RGBA32:
        color = {unit(0), unit(1), unit(2), unit(3)};
        break;
    case TextureFormat::ARGB32:
        color = {unit(1), unit(2), unit(3), unit(0)};
        break;
    case TextureFormat::RGB24:
        color = {unit(0), unit(1), unit(2), 1.0f};
        break;
    case TextureFormat::Alpha8:
        color = {1.0f, 1.0f, 1.0f, unit(0)};
        break;
    }
    return true;
}

void ApplySampling(GLuint id, FilterMode filter, WrapMode wrap)
{
    glBindTexture(GL_TEXTURE_2D, id);
    const GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint w = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

// The shaders leave colour premultiplied (GlProgram), so alpha blending and premultiplied
// colour blend alike, and the software renderer blends without multiplying the source.
void SetBlend(BlendMode mode)
{
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}
// Writes `bytes` bytes of `data` to the start of the buffer bound to `target`, whose storage
// holds `capacity` bytes; storage is made anew, half as large again, only when too small, since
// the software renderer allocates new storage on every glBufferData. False, with `capacity` the
// storage's real size, when the device had no room for it.
bool Upload(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes)
{
    if (bytes > capacity)
    {
        glBufferData(target, static_cast<GLsizeiptr>(std::max(bytes, capacity + capacity / 2)), nullptr,
                     GL_STREAM_DRAW);
        GLint64 made = 0;
        glGetBufferParameteri64v(target, GL_BUFFER_SIZE, &made);
        capacity = static_cast<std::size_t>(std::max<GLint64>(made, 0));
        if (capacity < bytes) return false;
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    return true;
}
} // namespace

std::unique_ptr<GlBackend> GlBackend::Create(const WindowOptions& options)
{
    std::unique_ptr<GlBackend> backend(new GlBackend());
    if (!backend->Init(options)) return nullptr;
    return backend;
}

bool GlBackend::Init(const WindowOptions& options)
{
    if (options.mode == WindowOptions::Mode::Offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Fingers arrive as touches of their own; SDL's copies as mouse events would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    const bool windowAsked = options.mode != WindowOptions::Mode::Offscreen;
    const char* displayName = std::getenv("DISPLAY");
    const bool displayNamed = displayName && *displayName;
    std::string driver;
    for (int attempt = 0;; ++attempt)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            Log::Error(std::string("No video: ") + SDL_GetError());
            return false;
        }
        driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const bool displayless = driver == "offscreen" || driver == "dummy";
        if (!windowAsked || !displayless || !displayNamed || attempt == displayRetries) break;
        // An X server that has just lost its last client (Xvfb without -noreset, after the
        // previous back end of this process closed its connection) resets and turns new
        // connections away for a moment, and SDL silently falls back to a driver without a
        // display: wait for the server rather than fail every other back end.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Delay(displayRetryMs);
    }
    videoInitialised = true;
    visible = options.mode == WindowOptions::Mode::Window;
    if (windowAsked && (driver == "offscreen" || driver == "dummy"))
    {
        // SDL falls back to these without a display; a window asked for must be seen.
        Log::Error("No display for a window (only SDL's \"" + driver + "\" video driver works)");
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.mode == WindowOptions::Mode::Window)
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    else
        flags |= SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window)
    {
        Log::Error(std::string("No window: ") + SDL_GetError());
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context)
    {
        Log::Error(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (visible) subBufferCopy = WindowSubBufferCopy(window, rendererName.c_str());
    if (subBufferCopy.Available()) pixelPut = WindowPixelPut(window);
    Log::Info("Drawing with OpenGL " + std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) +
              " on " + rendererName + " (" + SDL_GetCurrentVideoDriver() + ")" +
              (subBufferCopy.Available() ? ", showing only the changed part of each frame" : ""));

    programs.resize(GlProgram::variantCount);
    programs[0] = std::make_unique<GlProgram>();
    if (!programs[0]->Build(0)) return false;

    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, uv2)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, color)));

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    ApplySampling(whiteTexture, FilterMode::Point, WrapMode::Repeat);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (!ResizeScreenTarget(w, h)) return false;
    if (glGetError() != GL_NO_ERROR) Log::Warning("OpenGL reported an error while starting");
    return true;
}

GlBackend::~GlBackend()
{
    if (context)
    {
        glDeleteFramebuffers(1, &screenFramebuffer);
        glDeleteFramebuffers(1, &screenColorFramebuffer);
        glDeleteTextures(1, &screenColor);
        glDeleteRenderbuffers(1, &screenDepth);
        glDeleteTextures(1, &whiteTexture);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteVertexArrays(1, &vao);
        programs.clear();
    }
    alive.reset();
    // Its graphics context goes before the display it belongs to.
    pixelPut = {};
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlBackend::Attach(World& world)
{
    Screen& screen = world.GetScreen();
    screen.width = screenWidth;
    screen.height = screenHeight;
    screen.safeArea = {0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}

void GlBackend::PollEvents(World& world)
{
    events.Poll(world);
}

bool GlBackend::ResizeScreenTarget(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (screenFramebuffer && width == screenWidth && height == screenHeight) return true;
    if (!screenFramebuffer)
    {
        glGenFramebuffers(1, &screenFramebuffer);
        glGenFramebuffers(1, &screenColorFramebuffer);
        glGenTextures(1, &screenColor);
        glGenRenderbuffers(1, &screenDepth);
    }
    ApplySampling(screenColor, FilterMode::Point, WrapMode::Clamp);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, screenColorFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenColor, 0);
    const bool colorComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth);
    if (!colorComplete || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Log::Error("The screen framebuffer is incomplete");
        return false;
    }
    screenWidth = width;
    screenHeight = height;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void GlBackend::BeginFrame(int width, int height, const RectInt& redraw)
{
    // The last frame's pixels go to the window before this one draws over them.
    ShowFrame();
    ResizeScreenTarget(width, height);
    redrawRect = redraw;
}

const GlProgram& GlBackend::Program(int variant)
{
    std::unique_ptr<GlProgram>& slot = programs[static_cast<std::size_t>(variant)];
    if (!slot)
    {
        slot = std::make_unique<GlProgram>();
        slot->Build(variant);
    }
    return slot->Valid() ? *slot : *programs[0];
}

unsigned GlBackend::TextureId(const Texture& texture)
{
    auto* gpu = dynamic_cast<GlTexture*>(texture.Gpu());
    const Layout layout = LayoutOf(texture.Format());
    if (!gpu || gpu->owner.lock() != alive)
    {
        auto fresh = std::make_unique<GlTexture>();
        fresh->owner = alive;
        fresh->filter = texture.filterMode;
        fresh->wrap = texture.wrapMode;
        glGenTextures(1, &fresh->id);
        ApplySampling(fresh->id, fresh->filter, fresh->wrap);
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, layout.swizzle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        const void* pixels = texture.IsRenderTarget() ? nullptr : texture.RawData().data();
        glTexImage2D(GL_TEXTURE_2D, 0, layout.internalFormat, texture.Width(), texture.Height(), 0,
                     layout.format, GL_UNSIGNED_BYTE, pixels);
        fresh->oneColor = !texture.IsRenderTarget() && OneColor(texture, fresh->color);
        fresh->opaque = !texture.IsRenderTarget() && texture.IsOpaque(texture.Bounds());
        gpu = fresh.get();
        texture.SetGpu(std::move(fresh));
        // The whole picture went up with the storage.
        texture.TakePendingUpload();
        return gpu->id;
    }
    if (gpu->filter != texture.filterMode || gpu->wrap != texture.wrapMode)
    {
        gpu->filter = texture.filterMode;
        gpu->wrap = texture.wrapMode;
        ApplySampling(gpu->id, gpu->filter, gpu->wrap);
    }
    if (!texture.IsRenderTarget() && texture.HasPendingUpload())
    {
        const RectInt r = texture.TakePendingUpload();
        glBindTexture(GL_TEXTURE_2D, gpu->id);
        // Only the dirty rectangle travels, read straight out of the whole buffer.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, layout.format, GL_UNSIGNED_BYTE,
                        texture.RawData().data());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        // Once two texels differ the texture is sampled for good; pictures differ in their first
        // texels, so only textures of one colour are read through.
        if (gpu->oneColor) gpu->oneColor = OneColor(texture, gpu->color);
        // Only the new texels are read: a texture that had clear ones stays blended.
        if (gpu->opaque) gpu->opaque = texture.IsOpaque(r);
    }
    return gpu->id;
}

bool GlBackend::OneColorOf(const Texture* texture, Vec4& color)
{
    if (!texture || texture->IsDestroyed())
    {
        color = Vec4(1.0f); // drawn as white
        return true;
    }
    TextureId(*texture);
    const auto* gpu = dynamic_cast<const GlTexture*>(texture->Gpu());
    if (!gpu || !gpu->oneColor) return false;
    color = gpu->color;
    return true;
}

bool GlBackend::DrawsOpaque(const DrawCommand& command, const DrawList& list)
{
    // Additive colour adds to what is there; other shaders may make or take alpha.
    if (command.state.shader != ShaderKind::Default || command.state.blend == BlendMode::Additive)
        return false;
    const Texture* texture = command.state.texture;
    if (texture && !texture->IsDestroyed())
    {
        TextureId(*texture);
        const auto* gpu = dynamic_cast<const GlTexture*>(texture->Gpu());
        if (!gpu || !gpu->opaque) return false;
    }
    const std::uint32_t end = command.firstIndex + command.indexCount;
    for (std::uint32_t i = command.firstIndex; i < end; ++i)
        if (list.vertices[list.indices[i]].color.a != 255) return false;
    return true;
}

unsigned GlBackend::BindTexture(const Texture* texture, int unit)
{
    // The unit first: making or updating the texture binds it to the active unit, which must
    // not be another unit this draw has bound already (a soft mask's).
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    const GLuint id = texture && !texture->IsDestroyed() ? TextureId(*texture) : whiteTexture;
    glBindTexture(GL_TEXTURE_2D, id);
    return id;
}

unsigned GlBackend::TargetFramebuffer(const RenderTexture& target, bool depth)
{
    const GLuint color = TextureId(*target.ColorTexture());
    auto* gpu = dynamic_cast<GlTarget*>(target.Gpu());
    if (!gpu || gpu->owner.lock() != alive)
    {
        auto fresh = std::make_unique<GlTarget>();
        fresh->owner = alive;
        glGenFramebuffers(1, &fresh->framebuffer);
        glGenFramebuffers(1, &fresh->colorFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, fresh->colorFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("A render texture's framebuffer is incomplete");
        gpu = fresh.get();
        target.SetGpu(std::move(fresh));
    }
    if (!depth) return gpu->colorFramebuffer;
    if (!gpu->depth)
    {
        glGenRenderbuffers(1, &gpu->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu->depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, target.Width(), target.Height());
        glBindFramebuffer(GL_FRAMEBUFFER, gpu->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu->depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("A render texture's framebuffer is incomplete with its depth buffer");
    }
    return gpu->framebuffer;
}

void GlBackend::DrawCamera(const CameraPass& pass, const DrawList& list)
{
    // Masks drawn in scene order write their depth between the colour commands.
    const bool orderedMasks =
        std::any_of(list.commands.begin(), list.commands.end(),
                    [](const DrawCommand& c) { return c.state.shader == ShaderKind::DepthMask; });
    // Without masks there is no depth to test against: the pass draws into a framebuffer of
    // colour alone, which spares the software renderer the depth buffer and lets it fill
    // screen-aligned quads as rectangles rather than as pairs of triangles.
    const bool depth = !list.maskCommands.empty() || orderedMasks;
    const GLuint framebuffer = pass.target ? TargetFramebuffer(*pass.target, depth)
                                           : (depth ? screenFramebuffer : screenColorFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const RectInt& v = pass.viewport;
    glViewport(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    // On the screen only the frame's redraw rectangle changes; the rest keeps the last frame.
    const RectInt s = pass.target ? v : v.Intersect(redrawRect);
    glScissor(s.x, s.y, s.width, s.height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearDepth(1.0);
    GLbitfield clear = depth ? GL_DEPTH_BUFFER_BIT : 0;
    if (pass.clearColor)
    {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (clear) glClear(clear);
    glDisable(GL_CULL_FACE);
    if (list.indices.empty())
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }

    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const bool vertices = Upload(GL_ARRAY_BUFFER, vertexBufferBytes, list.vertices.data(),
                                 list.vertices.size() * sizeof(DrawVertex));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    if (!vertices || !Upload(GL_ELEMENT_ARRAY_BUFFER, indexBufferBytes, list.indices.data(),
                             list.indices.size() * sizeof(std::uint32_t)))
    {
        // Drawing from buffers that lack the frame's data would read past their end.
        Log::Error("No room on the device for the frame's vertices; the camera draws nothing");
        glDisable(GL_SCISSOR_TEST);
        return;
    }

    glEnable(GL_DEPTH_TEST);
    const GlProgram* current = nullptr;
    std::uint32_t sinceFlush = 0;
    cull.Begin(list, pass.viewProjection, v, s);
    // `runs`: the command's triangles that can touch the redraw rectangle (ScissorCull::Runs).
    auto draw = [&](const DrawCommand& command, const std::vector<ScissorCull::Run>& runs)
    {
        if (runs.empty())
        {
            // Its textures still reach the device, so that the frame is settled as drawn.
            for (const Texture* texture : {command.state.texture, command.state.maskTexture})
                if (texture && !texture->IsDestroyed()) TextureId(*texture);
            return;
        }
        Vec4 oneColor{1.0f};
        const bool plain =
            command.state.shader == ShaderKind::Default && OneColorOf(command.state.texture, oneColor);
        const int variant = plain ? GlProgram::oneColorVariant : static_cast<int>(command.state.shader);
        const GlProgram& program = Program(variant);
        if (&program != current)
        {
            program.Use();
            glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &pass.viewProjection[0][0]);
            current = &program;
        }
        glUniform1f(program.straightAlpha, command.state.blend == BlendMode::Premultiplied ? 0.0f : 1.0f);
        if (plain)
        {
            glUniform4fv(program.params, 1, &oneColor[0]);
        }
        else
        {
            glUniform4fv(program.uvTransform, 1, &command.state.uvTransform[0]);
            glUniform4fv(program.params, 1, &command.state.params[0]);
            if (command.state.shader == ShaderKind::SoftMask) BindTexture(command.state.maskTexture, 1);
            BindTexture(command.state.texture, 0);
        }
        // The software renderer fills pixels only once its work is flushed. Flushing after
        // every few thousand indices lets its threads fill the first triangles while this
        // thread hands over the rest, rather than all of them after the last. A command is cut
        // at multiples of flushIndices from its start only, so that the pairs of triangles that
        // make a rectangle stay together and are filled as one; so are the runs of a command
        // that a partial redraw keeps.
        for (const ScissorCull::Run& run : runs)
            for (std::uint32_t from = 0; from < run.count; from += flushIndices)
            {
                if (sinceFlush >= flushIndices)
                {
                    glFlush();
                    sinceFlush = 0;
                }
                const std::uint32_t count = std::min(run.count - from, flushIndices);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::size_t>(run.first + from) *
                                                       sizeof(std::uint32_t)));
                sinceFlush += count;
            }
    };

    // Masks: depth only.
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (const DrawCommand& c : list.maskCommands)
        draw(c, cull.Runs(c, list));

    // Colour, in order, tested against the masks but writing no depth of its own, so that
    // the sorted order alone decides what covers what.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    if (!depth) glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    BlendMode blend = BlendMode::Alpha;
    SetBlend(blend);
    // Opaque colour blended over the frame gives itself: drawn unblended, the software renderer
    // neither reads the pixels beneath nor keeps what it binned before for tiles it covers.
    bool blending = true;
    const auto blendOn = [&blending](bool on)
    {
        if (on == blending) return;
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        blending = on;
    };
    for (const DrawCommand& c : list.commands)
    {
        if (c.state.shader == ShaderKind::DepthMask)
        {
            blendOn(false);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_TRUE);
            glDepthFunc(GL_LESS);
            draw(c, cull.Runs(c, list));
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            continue;
        }
        if ((c.state.blend == BlendMode::Additive) != (blend == BlendMode::Additive)) SetBlend(c.state.blend);
        blend = c.state.blend;
        const std::vector<ScissorCull::Run>& runs = cull.Runs(c, list);
        // A command the redraw leaves out needs no blending decided.
        if (!runs.empty()) blendOn(!DrawsOpaque(c, list));
        draw(c, runs);
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

void GlBackend::WaitForEvents(double seconds)
{
    ShowFrame();
    if (!visible)
    {
        RenderBackend::WaitForEvents(seconds);
        return;
    }
    SDL_WaitEventTimeout(nullptr, std::max(0, static_cast<int>(seconds * 1000.0)));
}

void GlBackend::EndFrame()
{
    // Nobody sees a hidden window; the frame stays readable where it is. A shown one's frame
    // is handed to the device's threads now and copied to the window by ShowFrame, which
    // waits for them.
    if (visible)
    {
        glFlush();
        framePending = true;
        pendingRedraw = redrawRect;
    }
    // One variant not drawn with yet compiles after each frame is out, so that a later screen
    // (home, after the splash) finds the ones it needs ready rather than compiling them then.
    for (int variant = 1; variant < GlProgram::variantCount; ++variant)
        if (!programs[static_cast<std::size_t>(variant)])
        {
            Program(variant);
            break;
        }
}

void GlBackend::ShowFrame()
{
    if (!framePending) return;
    framePending = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (subBufferCopy.Available() && w == screenWidth && h == screenHeight)
    {
        // The back buffer is never swapped here: it keeps the last frame shown, so only the
        // part this frame redrew is copied into it and shown.
        const RectInt whole{0, 0, w, h};
        const RectInt block = keptWidth == w && keptHeight == h ? pendingRedraw.Intersect(whole) : whole;
        if (pixelPut.Available() && !block.Empty() &&
            static_cast<long long>(block.width) * block.height * directPutShare <=
                static_cast<long long>(w) * h)
        {
            // A small part is read from the frame and written into the window: the
            // software renderer draws one pass for the frame, not a second one for the
            // copy into the back buffer. Every later copy blits its part first, so the
            // back buffer's missing pixels are never shown.
            putPixels.resize(static_cast<std::size_t>(block.width) * block.height);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glReadPixels(block.x, block.y, block.width, block.height, GL_BGRA, GL_UNSIGNED_BYTE,
                         putPixels.data());
            pixelPut.Put(block, h, putPixels);
        }
        else
        {
            glBlitFramebuffer(block.x, block.y, block.XMax(), block.YMax(), block.x, block.y, block.XMax(),
                              block.YMax(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
            subBufferCopy.Copy(block);
        }
        keptWidth = w;
        keptHeight = h;
    }
    else
    {
        glBlitFramebuffer(0, 0, screenWidth, screenHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window);
        keptWidth = keptHeight = 0; // a swap leaves the back buffer undefined
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
}

bool GlBackend::ReadPixels(const RenderTexture* source, const RectInt& block, Texture& into, int destX,
                           int destY)
{
    if (!FitsReadPixels(source, screenWidth, screenHeight, block, into, destX, destY)) return false;
    // What is read of the screen is what the window shows.
    if (!source) ShowFrame();
    const RectInt dest{destX, destY, block.width, block.height};
    const GLuint framebuffer = source ? TargetFramebuffer(*source, false) : screenFramebuffer;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    std::vector<Color32> pixels(static_cast<std::size_t>(block.width) * block.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows run bottom-up, as texture rows do.
    glReadPixels(block.x, block.y, block.width, block.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    return into.SetPixels32(dest, pixels);
}

void GlBackend::Finish()
{
    ShowFrame();
    glFinish();
}

} // namespace engine
