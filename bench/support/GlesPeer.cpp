// GlesPeer: EGL start-up on llvmpipe, the framebuffer object, two small shader programs, the
// uploads and the per-frame draw and read-back.
#include "bench/support/GlesPeer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/graphics/Texture.h"

namespace bench {

namespace {

// The name of an EGL error code.
std::string EglErrorName(EGLint code) {
    switch (code) {
        case EGL_SUCCESS: return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
        // Codes without a case are printed in hexadecimal: EGL_CONTEXT_LOST becomes "EGL error
        // 0x300e".
        default: {
            char text[32];
            std::snprintf(text, sizeof text, "EGL error 0x%04x", static_cast<unsigned>(code));
            return text;
        }
    }
}

// Throws naming the EGL call and the thread's EGL error.
[[noreturn]] void FailEgl(const char* what) {
    // eglGetError reports on the latest EGL call of this thread and resets it, so call this
    // directly after the failing call, with no other EGL call between.
    throw std::runtime_error(std::string(what) + " failed: " + EglErrorName(eglGetError()));
}

// The name of a GL error code.
std::string GlErrorName(GLenum code) {
    switch (code) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: {
            char text[32];
            std::snprintf(text, sizeof text, "GL error 0x%04x", code);
            return text;
        }
    }
}

// Finds name as a whole word in a space-separated list. A plain substring search would take
// GL_OES_depth24 as present when the list holds only a longer name that begins with it. A null
// list, which EGL returns when it has no client extensions to report, counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + length, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

// Attribute locations shared by both programs.
constexpr GLuint kPosition = 0, kUv = 1, kColour = 2;

// The position is passed through unchanged, with no matrix, so vertices must arrive already in
// clip space. Both programs share this shader, and with it one vertex layout.
const char* const kVertexShader = R"(
attribute vec4 position;
attribute vec2 uv;
attribute vec4 colour;
varying highp vec2 texCoord;
varying mediump vec4 vertexColour;
void main() {
    gl_Position = position;
    texCoord = uv;
    vertexColour = colour;
}
)";

// Tint, vertex colour and texel are multiplied per channel, alpha included, so a white tint and
// white vertices leave the texel as it is.
const char* const kTexturedFragmentShader = R"(
precision highp float;
uniform sampler2D image;
uniform vec4 tint;
varying highp vec2 texCoord;
varying mediump vec4 vertexColour;
void main() { gl_FragColor = tint * vertexColour * texture2D(image, texCoord); }
)";

// Leaves texCoord unused, which GLSL permits: a varying may be written by the vertex shader and
// not read here.
const char* const kPlainFragmentShader = R"(
precision mediump float;
uniform vec4 tint;
varying mediump vec4 vertexColour;
void main() { gl_FragColor = tint * vertexColour; }
)";

// Returns a shader the caller must delete. On failure the log is copied out before the shader is
// deleted, since the log goes with it.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader compilation failed: ") + log);
    }
    return shader;
}

GLuint Link(const char* fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations bound by name take effect at the next link, so these calls must precede
    // glLinkProgram. Because both programs get the same numbers, Draw can enable the arrays once
    // for the whole frame.
    glBindAttribLocation(program, kPosition, "position");
    glBindAttribLocation(program, kUv, "uv");
    glBindAttribLocation(program, kColour, "colour");
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them for deletion and frees them together
    // with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("program link failed: ") + log);
    }
    return program;
}

// Marks Mesa's driver libraries, once loaded, as never to be unloaded. eglTerminate would
// unload them, and blocks the driver keeps for the process's life could then no longer be
// placed in a library, which the leak checker's suppressions (tests/lsan.supp) need.
void KeepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* path = info->dlpi_name;
            // The main program is listed with an empty name. Returning 0 tells dl_iterate_phdr to
            // go on to the next library.
            if (path == nullptr || *path == '\0') return 0;
            for (const char* part : {"_dri.so", "libgallium", "libLLVM", "libEGL_mesa", "libglapi"})
                if (std::strstr(path, part) != nullptr) {
                    // RTLD_NOLOAD prevents loading anything new and only finds the library already
                    // in memory; RTLD_NODELETE then applies to that copy.
                    dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);  // no handle kept: never closed
                    break;
                }
            return 0;
        },
        nullptr);
}

// A power of two has a single bit set, which value - 1 clears: 64 & 63 is 0, while 96 & 95 is 64.
// The first test is needed because 0 would pass the second.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

}  // namespace

// ---- Start and stop ----------------------------------------------------------------------------

GlesPeer::GlesPeer(int targetWidth, int targetHeight, int threads) : width(targetWidth), height(targetHeight) {
    // Mesa reads these variables while it loads its driver, so they must be set before
    // StartDisplay. The final 1 overwrites values from the user's environment.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    // A constructor that throws never gets its destructor run, so whatever start-up had created by
    // then is released here before the exception goes on.
    try {
        StartDisplay();
        // Has to follow StartDisplay, which loads the driver, and precede any Release, which calls
        // eglTerminate.
        KeepDriverLoaded();
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        renderer = name != nullptr ? name : "";
        // The variables are only a request. Checking the renderer's name stops a run on another
        // driver from being reported as llvmpipe's.
        if (renderer.find("llvmpipe") == std::string::npos)
            throw std::runtime_error("GL_RENDERER is '" + renderer +
                                     "', not llvmpipe: install libegl-mesa0 and libgl1-mesa-dri (Mesa's CPU driver)");
        MakeTarget();
        MakePrograms();
        CheckGl("setting up");
    } catch (...) {
        Release();
        throw;
    }
    // Four bytes per pixel, widened to size_t before multiplying: 640 by 480 needs 1228800 bytes.
    // Draw's glReadPixels writes into this without checking the size.
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
}

// The surfaceless platform first; the default display with a pbuffer when it is missing.
void GlesPeer::StartDisplay() {
    // Asking without a display returns the client extensions, which are known before any display
    // is opened.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay dpy = EGL_NO_DISPLAY;
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay != nullptr)
            dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // A surfaceless display that does not initialize is dropped rather than reported, so the
        // default display below still gets its turn.
        if (dpy != EGL_NO_DISPLAY && eglInitialize(dpy, nullptr, nullptr) != EGL_TRUE) dpy = EGL_NO_DISPLAY;
    }
    const bool surfaceless = dpy != EGL_NO_DISPLAY;
    if (!surfaceless) {
        dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (dpy == EGL_NO_DISPLAY) FailEgl("eglGetDisplay (no surfaceless platform)");
        if (eglInitialize(dpy, nullptr, nullptr) != EGL_TRUE)
            FailEgl("eglInitialize of the default display (no surfaceless platform)");
    }
    // Stored once initialized and before the next step that can throw, because Release does
    // nothing while display is null.
    display = dpy;
    // eglCreateContext makes a context for whichever API is bound, so this must come first.
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) FailEgl("eglBindAPI");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (eglChooseConfig(dpy, configAttributes, &config, 1, &found) != EGL_TRUE) FailEgl("eglChooseConfig");
    // eglChooseConfig also succeeds when nothing matches, so the count needs a check of its own.
    if (found == 0) throw std::runtime_error("eglChooseConfig found no OpenGL ES 2 configuration");
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) FailEgl("eglCreateContext");
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        // One pixel is enough: the surface exists only so the context can be made current, and
        // drawing goes to the framebuffer object.
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(dpy, config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) FailEgl("eglCreatePbufferSurface");
        pbuffer = surface;
    }
    if (eglMakeCurrent(dpy, surface, surface, static_cast<EGLContext>(context)) != EGL_TRUE) FailEgl("eglMakeCurrent");
}

// RGBA8 colour and 24-bit depth (16-bit where the driver lacks it) renderbuffers.
void GlesPeer::MakeTarget() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Core OpenGL ES 2 guarantees only 16-bit colour renderbuffers such as RGBA4 and RGB565; eight
    // bits per channel need this extension.
    if (!HasExtension(extensions, "GL_OES_rgb8_rgba8")) throw std::runtime_error("the driver has no RGBA8 renderbuffers");
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    const GLenum depthFormat = HasExtension(extensions, "GL_OES_depth24") ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16;
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // Checked after both attachments are in place, since drawing to or reading from an incomplete
    // framebuffer is an error.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char text[64];
        std::snprintf(text, sizeof text, "framebuffer incomplete: status 0x%04x", status);
        throw std::runtime_error(text);
    }
    glViewport(0, 0, width, height);
    // RGBA rows are multiples of four bytes at any width (3 pixels take 12), so this alignment
    // adds no padding and pixels stays tightly packed.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    CheckGl("making the framebuffer");
}

void GlesPeer::MakePrograms() {
    texturedProgram = Link(kTexturedFragmentShader);
    plainProgram = Link(kPlainFragmentShader);
    // Uniform locations belong to one program, so the tint is looked up in each.
    texturedTint = glGetUniformLocation(texturedProgram, "tint");
    plainTint = glGetUniformLocation(plainProgram, "tint");
    // glUniform1i acts on the program in use, hence this call first. The sampler is set once to
    // unit 0, the unit Draw activates.
    glUseProgram(texturedProgram);
    glUniform1i(glGetUniformLocation(texturedProgram, "image"), 0);
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const std::uint8_t opaqueWhite[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, opaqueWhite);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    CheckGl("making the programs");
}

GlesPeer::~GlesPeer() { Release(); }

// Deletes every GL object, then the context and the display (which stops llvmpipe's threads).
void GlesPeer::Release() {
    // Makes a repeated call harmless: the handles are cleared at the end, so the destructor finds
    // nothing left to do.
    if (display == nullptr) return;
    // GL objects can be deleted only while their context is current, so they go before the
    // context, and the context before the display.
    if (context != nullptr) {
        for (const auto& entry : textures) glDeleteTextures(1, &entry.second);
        for (const DrawBuffers& draw : buffers) {
            glDeleteBuffers(1, &draw.vertices);
            // Quad draws have no index buffer of their own; glDeleteBuffers ignores the name 0.
            glDeleteBuffers(1, &draw.indices);
        }
        if (quadIndices != 0) glDeleteBuffers(1, &quadIndices);
        if (white != 0) glDeleteTextures(1, &white);
        if (texturedProgram != 0) glDeleteProgram(texturedProgram);
        if (plainProgram != 0) glDeleteProgram(plainProgram);
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
        if (colour != 0) glDeleteRenderbuffers(1, &colour);
        if (depth != 0) glDeleteRenderbuffers(1, &depth);
        // A context that is still current would only be marked for destruction, so it is detached
        // from the thread first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(context));
    }
    if (pbuffer != nullptr) eglDestroySurface(display, static_cast<EGLSurface>(pbuffer));
    eglTerminate(display);
    eglReleaseThread();
    display = nullptr;
    context = nullptr;
    pbuffer = nullptr;
}

// Threads of this process whose name starts with "llvmpipe" (its rasterizer threads).
int GlesPeer::RunningRasterizerThreads() {
    DIR* tasks = opendir("/proc/self/task");
    // A result of -1 means the thread list could not be read, as distinct from 0 for no such
    // threads.
    if (tasks == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        const std::string path = std::string("/proc/self/task/") + entry->d_name + "/comm";
        // A thread may end between the directory listing and this open; its file is then gone and
        // it is not counted.
        if (FILE* file = std::fopen(path.c_str(), "r")) {
            char name[32] = {};
            // Compares only the first 8 characters, so a suffix such as a thread number does not
            // matter.
            if (std::fgets(name, sizeof name, file) != nullptr && std::strncmp(name, "llvmpipe", 8) == 0) ++count;
            std::fclose(file);
        }
    }
    closedir(tasks);
    return count;
}

// ---- Uploads -----------------------------------------------------------------------------------

// The engine texture's texels (row 0 at the bottom, as GL's), filter and wrap, uploaded once.
unsigned GlesPeer::TextureFor(const engine::Texture* texture) {
    if (texture == nullptr) return white;
    // The cache is keyed by the texture's address, so a texture must stay alive and keep its
    // texels while the peer uses it; later changes are not uploaded.
    const auto known = textures.find(texture);
    if (known != textures.end()) return known->second;
    const bool repeat = texture->WrapMode() == engine::TextureWrapMode::Repeat;
    // OpenGL ES 2 treats a repeating texture with other sides as incomplete and samples it as
    // black. A 96-pixel width is fine when clamped and refused when repeating, before any GL name
    // is made.
    if (repeat && (!IsPowerOfTwo(texture->Width()) || !IsPowerOfTwo(texture->Height())))
        throw std::runtime_error("a repeating texture must have power-of-two sides in OpenGL ES 2");
    GLuint name = 0;
    glGenTextures(1, &name);
    // Entered before the upload, so Release still finds and deletes the name if CheckGl throws
    // below.
    textures[texture] = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Data());
    const GLint filter = texture->GetFilterMode() == engine::FilterMode::Bilinear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // The default minifying filter needs mipmaps, and only level 0 is uploaded; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    CheckGl("uploading a texture");
    return name;
}

// Must run before Draw: it does the uploads that are not repeated per frame and records how many
// indices each draw has.
void GlesPeer::Prepare(const PeerFrame& frame) {
    if (frame.width != width || frame.height != height) throw std::runtime_error("the frame's size is not the target's");
    // Entry i belongs to draw i, a pairing Draw relies on, so the order of the draws must stay the
    // same.
    buffers.resize(frame.draws.size());
    for (std::size_t i = 0; i < frame.draws.size(); ++i) {
        const PeerDraw& draw = frame.draws[i];
        DrawBuffers& gl = buffers[i];
        // The name is not needed yet; the call fills the cache so that the first Draw does not pay
        // for the upload.
        TextureFor(draw.texture);
        glGenBuffers(1, &gl.vertices);
        UploadVertices(draw, gl);
        // Other draws bring their own 16-bit indices, uploaded here once. Draw refreshes only
        // vertices, so a changing draw of this kind must keep its index list.
        if (!draw.quads) {
            glGenBuffers(1, &gl.indices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(draw.indices.size() * sizeof(std::uint16_t)),
                         draw.indices.data(), GL_STATIC_DRAW);
            gl.indexCount = static_cast<int>(draw.indices.size());
        }
    }
    CheckGl("uploading the buffers");
}

// The whole vertex array, in a fresh buffer store (the driver need not wait for the last frame).
void GlesPeer::UploadVertices(const PeerDraw& draw, DrawBuffers& gl) {
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(draw.vertices.size() * sizeof(PeerVertex)), draw.vertices.data(),
                 draw.changesEveryFrame ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    if (draw.quads) {
        // Four vertices make a quad and the division rounds down: 10 vertices give 2 quads and 12
        // indices, and the last two vertices are not drawn.
        const int quads = static_cast<int>(draw.vertices.size() / 4);
        EnsureQuadIndices(quads);
        gl.indexCount = quads * 6;
    }
}

// One index buffer for every quad draw, grown when a draw has more quads than it holds.
void GlesPeer::EnsureQuadIndices(int quads) {
    // The pattern for many quads begins with the pattern for fewer, so a larger buffer serves
    // smaller draws unchanged.
    if (quads <= quadIndexCapacity) return;
    // Indices are 16 bits wide: 16384 quads use vertices 0 to 65535, the highest number that fits.
    if (quads * 4 > 65536) throw std::runtime_error("more than 16384 quads in one draw");
    std::vector<std::uint16_t> indices;
    indices.reserve(static_cast<std::size_t>(quads) * 6);
    for (int q = 0; q < quads; ++q) {
        const auto base = static_cast<std::uint16_t>(q * 4);
        // Two triangles share the diagonal from corner 0 to corner 2, so corners must be given in
        // order around the quad. Quad 2 has base 8 and yields 8, 9, 10, 8, 10, 11.
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(base + k));
    }
    if (quadIndices == 0) glGenBuffers(1, &quadIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
    // Replaces the contents under the same buffer name, so draws prepared earlier keep working
    // with the grown buffer.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    quadIndexCapacity = quads;
}

// ---- Drawing -----------------------------------------------------------------------------------

void GlesPeer::Draw(const PeerFrame& frame) {
    // Compares only the number of draws; passing the same frame that was given to Prepare is up to
    // the caller.
    if (frame.draws.size() != buffers.size()) throw std::runtime_error("the frame was not prepared");
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDisable(GL_CULL_FACE);
    // glClear obeys the depth mask, and the last draw of the previous frame may have left it off;
    // the depth buffer would then keep old values.
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Less-or-equal lets a later draw at the same depth cover an earlier one, and lets geometry on
    // the far plane pass against the cleared 1.0.
    glDepthFunc(GL_LEQUAL);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColour);
    glActiveTexture(GL_TEXTURE0);
    for (std::size_t i = 0; i < frame.draws.size(); ++i) {
        const PeerDraw& draw = frame.draws[i];
        DrawBuffers& gl = buffers[i];
        // Comes before the index count is tested, because for quads the upload recomputes that
        // count and may enlarge the shared index buffer.
        if (draw.changesEveryFrame) UploadVertices(draw, gl);
        if (gl.indexCount == 0) continue;
        const bool textured = draw.texture != nullptr;
        glUseProgram(textured ? texturedProgram : plainProgram);
        glUniform4f(textured ? texturedTint : plainTint, draw.tint.r, draw.tint.g, draw.tint.b, draw.tint.a);
        if (textured) glBindTexture(GL_TEXTURE_2D, TextureFor(draw.texture));
        if (draw.blend == engine::BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // With source 0.8, alpha 0.25 and target 0.4, Alpha gives 0.2 + 0.3 = 0.5, and the
            // additive case gives 0.2 + 0.4 = 0.6.
            glBlendFunc(GL_SRC_ALPHA, draw.blend == engine::BlendMode::Alpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        }
        // GL also skips depth writes while the test is disabled, so depthWrite has an effect only
        // together with depthTest.
        if (draw.depthTest) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        glDepthMask(draw.depthWrite ? GL_TRUE : GL_FALSE);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vertices);
        const auto stride = static_cast<GLsizei>(sizeof(PeerVertex));
        // While a vertex buffer is bound, GL takes the pointer argument as a byte offset into it,
        // hence the cast from a number.
        const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
        // glVertexAttribPointer remembers the buffer bound at the time of the call, so the
        // pointers are set again for each draw after its buffer is bound.
        glVertexAttribPointer(kPosition, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(PeerVertex, x)));
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(PeerVertex, u)));
        glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(PeerVertex, r)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, draw.quads ? quadIndices : gl.indices);
        glDrawElements(GL_TRIANGLES, gl.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
    // Reading the pixels back waits until rendering has finished, so a timed Draw covers the
    // rasterizing and not just the queuing of commands. The bottom row comes first.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    CheckGl("drawing the frame");
}

void GlesPeer::CheckGl(const char* what) const {
    // GL holds an error until it is asked for, so the one found may come from any call since the
    // previous check; what names that stretch of work, not a single call.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) throw std::runtime_error(std::string(what) + ": " + GlErrorName(error));
}

}  // namespace bench
