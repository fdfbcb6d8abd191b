/*
 * Draws a frame with OpenGL: first the 3D world from PictureWorld, then the UI elements from
 * UiLayout over it; it can also read the pixels back and write them as a PNG. Init builds the
 * programs, unit meshes and textures and must succeed first, or Draw returns at once. UI helpers
 * in Impl add triangles to one batch; Use flushes it when the texture or clip changes, and Draw
 * flushes the rest at the end. A current OpenGL context is needed throughout, destruction
 * included.
 */
#include "engine/render/gl/GlRenderer.h"

// Must come before the GL headers: it makes glext.h declare the prototypes of the newer functions
// called below.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/hud/IndicatorSystem.h"
#include "engine/hud/IndicatorTarget.h"
#include "engine/hud/MinimapDisplay.h"
#include "engine/hud/MinimapMarker.h"
#include "engine/render/view/UiPicture.h"
#include "engine/render/view/WorldPicture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"

namespace hr {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kBakedPixels = 64.0f;  // the font is baked at this height and scaled from it
constexpr int kAtlasSize = 1024;
constexpr int kFirstChar = 32, kCharCount = 224;  // printable ASCII and Latin-1
// Twice as wide as high; Draw fits images that preserve their aspect to this 2:1 shape.
constexpr int kPlaceholderW = 256, kPlaceholderH = 128;

// Lit and hazed per vertex: the shapes are boxes, planes and coarse round solids, whose faces light the
// same either way, and the software rasteriser then shades each pixel for almost nothing.
const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec3 uSky;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(uNormalMat * aNormal);
    // Wrapped lighting: faces turned from the light still differ by how far they are turned.
    float diffuse = dot(n, -uLightDir) * 0.5 + 0.5;
    vec3 lit = uColor.rgb * (uAmbient + uLight * diffuse);
    // Far things fade a little towards the sky: the eye reads depth between walls of one colour.
    float haze = clamp((distance(world.xyz, uCamera) - 12.0) / 90.0, 0.0, 0.4);
    vColor = vec4(mix(lit, uSky, haze), uColor.a);
    gl_Position = uViewProj * world;
})";
const char* kWorldFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })";
// Takes positions in pixels from the view's bottom-left corner and maps them to -1..1: on a 1920
// wide view, x = 480 gives 480 / 1920 * 2 - 1 = -0.5.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";
// Plain shapes, cards and glyphs all go through this one product; for plain shapes the texture is
// a single white texel, which leaves the vertex colour as it is.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; })";

// Handed to OpenGL as it lies in memory, so the attribute pointers in Upload must change along
// with these fields.
struct Vertex3 {
    glm::vec3 position, normal;
};
// The same for the UI: Init describes this layout, at locations 0, 1 and 2 of kUiVertex.
struct Vertex2 {
    glm::vec2 position, uv;
    glm::vec4 color;
};

// Returns 0 on failure, with the compiler's log in `error`, cut to the 1024 byte buffer. The
// failed shader is deleted here, so the caller has nothing to release.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds a program from two sources, or returns 0 with `error` set and no objects left behind. The
// fragment shader is compiled only once the vertex shader has succeeded, so `error` keeps the
// first failure.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: it lives until the program itself is deleted, so
    // nobody has to keep these two names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Plain handles without a destructor, free to copy; the ones in Impl::meshes are deleted by Impl.
struct Mesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
};

Mesh Upload(const std::vector<Vertex3>& vertices, const std::vector<unsigned>& indices) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex3)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array remembers its element buffer, so this must be bound while the array is.
    // Draw then needs to bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex3), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex3),
                          reinterpret_cast<void*>(offsetof(Vertex3, normal)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(indices.size());
    return m;
}

// Unit shapes: a 1 m box, a sphere and a cylinder of diameter 1 (the cylinder 1 high), a 1 x 1 plane.
Mesh BoxMesh() {
    // Each of the six faces has four vertices of its own, 24 in all, since a corner shared between
    // faces could hold only one normal. u and w are the two axes across the face: for axis 0 and
    // side 1, the corner a = 1, b = -1 is 0.5 * (1, 1, -1).
    std::vector<Vertex3> v;
    std::vector<unsigned> idx;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = side;
            glm::vec3 u(0.0f), w(0.0f);
            u[(axis + 1) % 3] = 1.0f;
            w[(axis + 2) % 3] = 1.0f;
            auto base = static_cast<unsigned>(v.size());
            for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
                v.push_back({0.5f * (n + u * float(a) + w * float(b)), n});
            for (unsigned k : {0u, 1u, 2u, 0u, 2u, 3u})
                idx.push_back(base + k);
        }
    return Upload(v, idx);
}

// Rings from the top pole (phi 0) to the bottom one. Each ring repeats its first point at the end,
// giving 11 * 17 = 187 vertices by default, so the indices below never have to wrap round.
Mesh SphereMesh(int slices = 16, int stacks = 10) {
    std::vector<Vertex3> v;
    std::vector<unsigned> idx;
    for (int i = 0; i <= stacks; ++i) {
        float phi = glm::pi<float>() * float(i) / float(stacks);
        for (int j = 0; j <= slices; ++j) {
            float theta = 2.0f * glm::pi<float>() * float(j) / float(slices);
            glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            v.push_back({n * 0.5f, n});
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            // b is the vertex below a in the next ring, 17 further on with 16 slices. The two
            // triangles share the edge from a + 1 to b.
            unsigned a = unsigned(i * (slices + 1) + j), b = a + unsigned(slices + 1);
            for (unsigned k : {a, b, a + 1, a + 1, b, b + 1})
                idx.push_back(k);
        }
    return Upload(v, idx);
}

// The side stores its vertices in pairs, bottom then top, so 2 * j is the bottom of column j. The
// caps get vertices of their own, because their normals point along y instead of outwards.
Mesh CylinderMesh(int slices = 16) {
    std::vector<Vertex3> v;
    std::vector<unsigned> idx;
    for (int j = 0; j <= slices; ++j) {
        float theta = 2.0f * glm::pi<float>() * float(j) / float(slices);
        glm::vec3 n{std::cos(theta), 0.0f, std::sin(theta)};
        v.push_back({n * 0.5f + glm::vec3(0, -0.5f, 0), n});
        v.push_back({n * 0.5f + glm::vec3(0, 0.5f, 0), n});
    }
    for (int j = 0; j < slices; ++j) {
        unsigned a = unsigned(2 * j);
        for (unsigned k : {a, a + 1, a + 2, a + 2, a + 1, a + 3})
            idx.push_back(k);
    }
    for (float y : {-0.5f, 0.5f}) {
        glm::vec3 n{0, y * 2.0f, 0};
        auto centre = static_cast<unsigned>(v.size());
        v.push_back({{0, y, 0}, n});
        for (int j = 0; j <= slices; ++j) {
            float theta = 2.0f * glm::pi<float>() * float(j) / float(slices);
            v.push_back({{0.5f * std::cos(theta), y, 0.5f * std::sin(theta)}, n});
        }
        // The rim starts at centre + 1 and repeats its first point at the end, so centre + 2 + j
        // stays within this cap even for the last slice.
        for (int j = 0; j < slices; ++j)
            for (unsigned k : {centre, centre + 1 + unsigned(j), centre + 2 + unsigned(j)})
                idx.push_back(k);
    }
    return Upload(v, idx);
}

Mesh PlaneMesh() {
    glm::vec3 up{0, 1, 0};
    return Upload(
        {{{-0.5f, 0, -0.5f}, up}, {{0.5f, 0, -0.5f}, up}, {{0.5f, 0, 0.5f}, up}, {{-0.5f, 0, 0.5f}, up}},
        {0, 1, 2, 0, 2, 3});
}

// `rgba` must hold width * height * 4 bytes, since OpenGL reads that many without knowing the
// vector's size. The first row lands at v = 0; callers put the picture's top row there, which is
// why Fan flips v. The caller owns the returned texture.
GLuint UploadTexture(int width, int height, const std::vector<unsigned char>& rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // There are no mipmaps, and the default minifying filter needs them: without this line the
    // texture would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Code points of UTF-8 text; malformed bytes read as '?'.
std::vector<int> CodePoints(std::string_view text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte tell how many bytes follow: 110 means one, 1110 two,
        // 11110 three. A stray continuation byte gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text counts as malformed; for ASCII this second
        // test can't hold. Only one byte is skipped, so continuation bytes left behind give a '?'
        // each.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask drops the length bits, then each further byte adds six: E2 80 94 gives 2, then
        // 0x80, then 0x2014, a dash that Glyph knows.
        int cp = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

constexpr glm::vec4 kMarkerInk{1.0f, 0.82f, 0.1f, 1.0f};  // indicator arrows and map markers
constexpr glm::vec4 kMarkerEdge{0.1f, 0.08f, 0.02f, 0.85f};

// Finds the first T on the object itself that is active and enabled, or null, so switched-off
// widgets count as absent.
template <class T>
const T* LiveOn(const GameObject& object) {
    for (const T* c : object.GetComponents<T>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

// A joystick and its knob are round on a phone.
bool IsRound(const GameObject& object) {
    if (LiveOn<Joystick>(object)) return true;
    // A knob has no joystick of its own: it counts as round when a live joystick on its direct
    // parent names it as the handle. Deeper descendants are not matched.
    const GameObject* parent = object.Parent();
    const Joystick* stick = parent ? LiveOn<Joystick>(*parent) : nullptr;
    return stick && stick->handle.Get() == &object;
}

// Whether the object or anything under it shows a text: a button without one carries its word in
// its picture, which a placeholder has to write out.
bool ShowsText(const GameObject& object) {
    for (const Text* text : object.GetComponentsInChildren<Text>())
        if (text->IsActiveAndEnabled() && !text->text.empty()) return true;
    return false;
}

// A sprite's name as words: "WatchVideo" and "watch_video" read "Watch Video" and "watch video".
std::string Words(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '_' || c == '-') c = ' ';
        // A capital opens a word only right after a small letter, so "HUDIcon" stays whole, and
        // "watch_Video" gets one space, not two.
        bool startsWord = i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
                          std::islower(static_cast<unsigned char>(name[i - 1]));
        if (startsWord) out += ' ';
        out += c;
    }
    return out;
}

// Grows a rectangle from the centre over every point, so a fan without points gives an empty
// rectangle rather than an inverted one.
UiRect Bounds(const FillFan& fan) {
    UiRect r{fan.centre, fan.centre};
    for (glm::vec2 p : fan.points)
        r = {glm::min(r.min, p), glm::max(r.max, p)};
    return r;
}

std::optional<UiRect> Within(const std::optional<UiRect>& clip, const UiRect& rect) {
    if (!clip) return rect;
    glm::vec2 min = glm::max(clip->min, rect.min);
    return UiRect{min, glm::max(min, glm::min(clip->max, rect.max))};
}

}  // namespace

// Owns the renderer's GL objects and deletes them in its destructor, so a half-built one can
// simply be dropped. Names start at 0, which the glDelete calls ignore.
struct GlRenderer::Impl {
    GLuint worldProgram = 0, uiProgram = 0;
    GLint uModel = -1, uViewProj = -1, uNormalMat = -1, uColor = -1, uLightDir = -1, uLight = -1,
          uAmbient = -1, uCamera = -1, uSky = -1;
    GLint uScreen = -1, uTexture = -1;
    std::array<Mesh, 4> meshes;  // by ShapeKind
    GLuint uiVao = 0, uiVbo = 0;
    GLuint white = 0, fontTexture = 0;
    bool hasFont = false;
    std::vector<unsigned char> fontBitmap;  // coverage, kept to write names on placeholders
    stbtt_bakedchar chars[kCharCount] = {};
    float ascent = 0.0f, lineHeight = 0.0f;  // at kBakedPixels
    std::map<std::string, GLuint, std::less<>> placeholders;

    // The UI batch: triangles with one texture and one clip rectangle.
    std::vector<Vertex2> batch;
    // This texture and clip belong to the triangles already in `batch`. While any are waiting,
    // change them only through Use, or those triangles are drawn with the wrong ones.
    GLuint batchTexture = 0;
    std::optional<UiRect> batchClip;
    // x, y, width and height in window pixels. Clip rectangles are relative to its corner, which
    // Flush adds.
    glm::ivec4 viewport{0};
    // Points at the renderer's own counters and is set by Draw; null before that, so nothing may
    // be batched earlier.
    FrameStats* stats = nullptr;

    ~Impl() {
        for (Mesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        for (auto& [name, texture] : placeholders)
            glDeleteTextures(1, &texture);
        glDeleteTextures(1, &white);
        glDeleteTextures(1, &fontTexture);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteProgram(worldProgram);
        glDeleteProgram(uiProgram);
    }

    // Fills the glyph table, line metrics and atlas texture. The texture is made last, so a false
    // return leaves none, and hasFont then keeps the text helpers from drawing.
    bool LoadFont() {
        std::ifstream in(kFontFile, std::ios::binary);
        if (!in) return false;
        std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        fontBitmap.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
        if (stbtt_BakeFontBitmap(ttf.data(), 0, kBakedPixels, fontBitmap.data(), kAtlasSize, kAtlasSize,
                                 kFirstChar, kCharCount, chars) == 0)
            return false;
        stbtt_fontinfo info;
        if (!stbtt_InitFont(&info, ttf.data(), 0)) return false;
        int a = 0, d = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &a, &d, &gap);
        float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixels);
        ascent = float(a) * scale;
        // The descent d is negative, as it lies below the baseline, so a - d + gap is the whole
        // step from one line to the next.
        lineHeight = float(a - d + gap) * scale;
        // White texels with the glyph's coverage as alpha, so the vertex colour alone decides the
        // ink.
        std::vector<unsigned char> rgba(fontBitmap.size() * 4, 255);
        for (std::size_t i = 0; i < fontBitmap.size(); ++i)
            rgba[i * 4 + 3] = fontBitmap[i];
        fontTexture = UploadTexture(kAtlasSize, kAtlasSize, rgba);
        return true;
    }

    // Dashes and curly quotes outside the baked range become their ASCII likeness and other codes
    // outside it '?', so the index is always valid: 'A' is 65 and reads chars[33].
    const stbtt_bakedchar& Glyph(int cp) const {
        if (cp == 0x2014 || cp == 0x2013) cp = '-';
        if (cp == 0x2018 || cp == 0x2019) cp = '\'';
        if (cp == 0x201c || cp == 0x201d) cp = '"';
        if (cp < kFirstChar || cp >= kFirstChar + kCharCount) cp = '?';
        return chars[cp - kFirstChar];
    }

    // Adds up the same advances that Glyphs steps by, so wrapping, centring and fitting agree with
    // what is drawn. The width grows in proportion to `scale`.
    float Measure(std::string_view text, float scale) const {
        float width = 0.0f;
        for (int cp : CodePoints(text))
            width += Glyph(cp).xadvance * scale;
        return width;
    }

    // A pale card in a colour of its own, lighter at the top; the sprite's name is written over it
    // where it is drawn (NameOn), so that it reads at any size.
    GLuint Placeholder(const std::string& name) {
        // Cards are kept by name for the renderer's lifetime, so a sprite name is built and
        // uploaded once, however often it is drawn.
        if (auto it = placeholders.find(name); it != placeholders.end()) return it->second;
        // Mixed 45 % towards white: a channel of 0.2 becomes 0.2 * 0.55 + 0.45 = 0.56. Pale cards
        // keep the dark print readable.
        glm::vec3 base = glm::mix(glm::vec3(ColorFromName(name)), glm::vec3(1.0f), 0.45f);
        std::vector<unsigned char> rgba(static_cast<std::size_t>(kPlaceholderW) * kPlaceholderH * 4);
        for (int y = 0; y < kPlaceholderH; ++y)
            for (int x = 0; x < kPlaceholderW; ++x) {
                glm::vec3 c = base * (1.0f - 0.14f * float(y) / float(kPlaceholderH));
                std::size_t i =
                    (static_cast<std::size_t>(y) * kPlaceholderW + static_cast<std::size_t>(x)) * 4;
                for (int k = 0; k < 3; ++k)
                    rgba[i + k] = static_cast<unsigned char>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f);
                rgba[i + 3] = 255;
            }
        GLuint texture = UploadTexture(kPlaceholderW, kPlaceholderH, rgba);
        placeholders.emplace(name, texture);
        return texture;
    }

    // A placeholder's frame and the sprite's name in its top-left corner, in small print.
    void NameOn(const std::string& name, const UiRect& rect, glm::vec4 tint,
                const std::optional<UiRect>& clip) {
        glm::vec2 size = rect.Size();
        if (size.x < 8.0f || size.y < 8.0f || tint.a <= 0.0f) return;
        glm::vec4 edge{glm::vec3(ColorFromName(name)) * 0.55f * glm::vec3(tint), tint.a};
        // The frame is 2 % of the shorter side, held within 1 to 3 pixels: a side of 100 gives 2,
        // and 150 or more gives 3.
        float t = std::clamp(std::min(size.x, size.y) * 0.02f, 1.0f, 3.0f);
        Quad({rect.min, {rect.max.x, rect.min.y + t}}, edge, white, clip);
        Quad({{rect.min.x, rect.max.y - t}, rect.max}, edge, white, clip);
        Quad({rect.min, {rect.min.x + t, rect.max.y}}, edge, white, clip);
        Quad({{rect.max.x - t, rect.min.y}, rect.max}, edge, white, clip);
        if (!hasFont) return;
        // Print is 22 % of the card's height within 9 to 16 pixels, so a card 50 high gets 11
        // pixel print.
        float pixels = std::clamp(size.y * 0.22f, 9.0f, 16.0f), scale = pixels / kBakedPixels;
        if (Measure(name, scale) > size.x - 2 * t - 4.0f) return;  // no room: the frame alone
        glm::vec4 ink{0.1f * glm::vec3(tint), 0.65f * tint.a};
        // Glyphs takes a baseline, so the ascent is subtracted to keep the tops of the letters
        // below the frame.
        Glyphs(name, {rect.min.x + t + 3.0f, rect.max.y - t - 2.0f - ascent * scale}, scale, ink, clip);
    }

    // A widget's placeholder that has no text of its own: the sprite's name in words, centred, as
    // large as the rectangle takes, in place of the small print.
    void LabelOn(const std::string& name, const UiRect& rect, glm::vec4 tint,
                 const std::optional<UiRect>& clip) {
        glm::vec2 size = rect.Size();
        if (!hasFont || size.x < 16.0f || size.y < 12.0f || tint.a <= 0.0f) return;
        std::string words = Words(name);
        float pixels = size.y * 0.42f;
        float width = Measure(words, pixels / kBakedPixels);
        // Width is proportional to size, so one correction is enough. In a 200 x 50 rectangle the
        // print starts at 21 pixels; if it measures 240 wide, it becomes 21 * 180 / 240 = 15.75.
        if (width > size.x * 0.9f) pixels *= size.x * 0.9f / width;
        float scale = pixels / kBakedPixels;
        glm::vec4 ink{0.08f * glm::vec3(tint), 0.9f * tint.a};
        // The baseline a little below the middle, so capitals and small letters sit centred.
        Glyphs(words, {rect.Center().x - Measure(words, scale) * 0.5f, rect.Center().y - pixels * 0.35f},
               scale, ink, clip);
    }

    // --- UI batch -------------------------------------------------------------------------------

    void Flush() {
        if (batch.empty()) return;
        if (batchClip) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards so that partly covered pixels are kept: 10.4..20.6 becomes 10..21,
            // eleven pixels. The widths are held at 0 or above because glScissor rejects negative
            // ones.
            glm::vec2 lo = glm::floor(batchClip->min), hi = glm::ceil(batchClip->max);
            glScissor(viewport.x + int(lo.x), viewport.y + int(lo.y), std::max(int(hi.x - lo.x), 0),
                      std::max(int(hi.y - lo.y), 0));
        } else {
            // Draw leaves the scissor test on, so without a clip the box has to be opened to the
            // viewport again, or the previous clip would still cut.
            glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
        }
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // Fresh storage each time lets the driver keep the old data for draws that are still
        // reading it, instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex2)), batch.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
        ++stats->drawCalls;
        batch.clear();
    }

    // Call before adding vertices. It draws what is waiting under the old texture and clip and
    // then takes the new ones, so shapes reach the screen in the order they were added.
    void Use(GLuint texture, const std::optional<UiRect>& clip) {
        if (texture != batchTexture || clip != batchClip) {
            Flush();
            batchTexture = texture;
            batchClip = clip;
        }
    }

    // `points` as a fan around `centre`, textured by their place in `rect` (top row of the texture at
    // the rectangle's top).
    void Fan(const FillFan& fan, const UiRect& rect, glm::vec4 color, GLuint texture,
             const std::optional<UiRect>& clip) {
        if (fan.points.size() < 2 || color.a <= 0.0f) return;
        Use(texture, clip);
        // The lower bound keeps a rectangle without width or height from dividing by zero in the
        // texture coordinates.
        glm::vec2 size = glm::max(rect.Size(), glm::vec2(1e-6f));
        auto vertex = [&](glm::vec2 p) {
            glm::vec2 t = (p - rect.min) / size;
            batch.push_back({p, {t.x, 1.0f - t.y}, color});
        };
        // The fan is not closed: n points make n - 1 triangles. A shape around an inner centre
        // must therefore repeat its first point at the end.
        for (std::size_t i = 0; i + 1 < fan.points.size(); ++i) {
            vertex(fan.centre);
            vertex(fan.points[i]);
            vertex(fan.points[i + 1]);
        }
        ++stats->quads;
    }

    // A fan whose centre is the bottom-left corner and whose rim is the other three corners,
    // giving two triangles.
    void Quad(const UiRect& rect, glm::vec4 color, GLuint texture, const std::optional<UiRect>& clip) {
        Fan({rect.min, {{rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}}}, rect, color, texture,
            clip);
    }

    void Glyphs(std::string_view line, glm::vec2 origin, float scale, glm::vec4 color,
                const std::optional<UiRect>& clip) {
        // Callers check hasFont first: without a font there is no atlas to bind and no usable
        // glyph table.
        Use(fontTexture, clip);
        float x = origin.x;
        for (int cp : CodePoints(line)) {
            const stbtt_bakedchar& g = Glyph(cp);
            float x0 = x + g.xoff * scale, x1 = x0 + float(g.x1 - g.x0) * scale;
            // Baked offsets count downwards and the UI upwards, so they are subtracted. With the
            // baseline at 100, scale 0.25 and yoff -40 the top is 110, and a box 48 high ends at
            // 98, a little below the baseline.
            float top = origin.y - g.yoff * scale, bottom = top - float(g.y1 - g.y0) * scale;
            glm::vec2 uv0{g.x0 / float(kAtlasSize), g.y0 / float(kAtlasSize)};
            glm::vec2 uv1{g.x1 / float(kAtlasSize), g.y1 / float(kAtlasSize)};
            Vertex2 a{{x0, top}, uv0, color}, b{{x1, top}, {uv1.x, uv0.y}, color},
                c{{x1, bottom}, uv1, color}, d{{x0, bottom}, {uv0.x, uv1.y}, color};
            for (const Vertex2& v : {a, b, c, a, c, d})
                batch.push_back(v);
            x += g.xadvance * scale;
        }
    }

    // A shape in plain colour, with a dark rim `edge` pixels wide when it is above 0.
    void Solid(const FillFan& fan, glm::vec4 color, const std::optional<UiRect>& clip, float edge = 0.0f) {
        if (edge > 0.0f) {
            FillFan rim = fan;
            // The rim is the same shape with each point pushed away from the centre, drawn first
            // so the coloured shape covers its middle. With `edge` 2, a point 10 from the centre
            // moves to 13.6; a point on the centre has no direction and stays.
            for (glm::vec2& p : rim.points) {
                glm::vec2 d = p - fan.centre;
                float length = glm::length(d);
                if (length > 1e-4f) p += d / length * edge * 1.8f;
            }
            Fan(rim, Bounds(rim), {glm::vec3(kMarkerEdge), kMarkerEdge.a * color.a}, white, clip);
        }
        Fan(fan, Bounds(fan), color, white, clip);
    }

    // Where the player is sent: an arrow on the screen's edge towards each indicator target out of
    // view, and a bobbing arrow pointing down at each one in view.
    void Indicators(const Engine& engine, glm::vec2 size) {
        // Sizes follow the view's height: at 1080 pixels a unit is 48.6. The absolute value of the
        // sine makes the arrow hop, between 0 and half a unit above its rest height.
        const float unit = std::max(size.y, 1.0f) * 0.045f;
        const float bob = std::abs(std::sin(engine.time.realtime * 3.0f)) * unit * 0.5f;
        for (const IndicatorArrow& arrow : IndicatorSystem::Arrows(engine, unit * 1.5f)) {
            if (arrow.onScreen) {
                glm::vec2 tip = arrow.position + glm::vec2(0.0f, unit * 0.3f + bob);
                Solid(ArrowShape(tip, -90.0f, unit * 1.2f), kMarkerInk, std::nullopt, 2.0f);
            } else {
                Solid(ArrowShape(arrow.position, arrow.angle, unit * 1.4f), kMarkerInk, std::nullopt, 2.0f);
            }
        }
    }

    // The map's markers as dots round the followed object's arrow; markers farther than the map
    // shows wait on its edge, so the player still sees which way they lie.
    void Minimap(const MinimapDisplay& map, const UiRect& rect, float alpha,
                 const std::optional<UiRect>& clip) {
        const glm::vec2 half = rect.Size() * 0.5f;
        if (half.x <= 1.0f || half.y <= 1.0f || alpha <= 0.0f) return;
        const std::optional<UiRect> inside = Within(clip, rect);
        // The marker offsets are divided by this, so a range that is zero, negative or not finite
        // is replaced by 25.
        const float range = std::isfinite(map.range) && map.range > 0.0f ? map.range : 25.0f;
        const float dot = std::clamp(std::min(half.x, half.y) * 0.07f, 3.0f, 14.0f);
        for (const MinimapMarker* marker : map.Markers()) {
            // An offset equal to `range` reaches the map's edge: with range 25 and a half size of
            // 100 pixels, an offset of 10 from ToMap lands 40 pixels from the centre.
            glm::vec2 at = rect.Center() + map.ToMap(marker->GetTransform().Position()) * half / range;
            at = glm::clamp(at, rect.min + dot, rect.max - dot);
            glm::vec4 ink = marker->icon ? ColorFromName(marker->icon->name) : kMarkerInk;
            Solid(EllipseShape({at - dot, at + dot}, 16), {glm::vec3(ink), alpha}, inside, 1.5f);
        }
        float heading = 90.0f;  // a map turned with its target shows the heading up
        if (const GameObject* followed = map.target.Get(); followed && !map.rotateWithTarget) {
            glm::vec3 f = followed->GetTransform().Forward();
            // World x runs along the map's x and world z up it, so facing +z gives atan2(1, 0), 90
            // degrees, straight up.
            heading = glm::degrees(std::atan2(f.z, f.x));
        }
        glm::vec2 along{std::cos(glm::radians(heading)), std::sin(glm::radians(heading))};
        Solid(ArrowShape(rect.Center() + along * dot * 1.4f, heading, dot * 2.8f), {1, 1, 1, alpha}, inside,
              1.5f);
    }

    void TextIn(const Text& text, const UiRect& rect, float pixels, glm::vec4 color,
                const std::optional<UiRect>& clip) {
        if (!hasFont || text.text.empty() || pixels <= 0.5f || color.a <= 0.0f) return;
        float scale = pixels / kBakedPixels;
        // The extra half pixel leaves room for rounding, so text exactly as wide as its rectangle
        // is not wrapped.
        auto lines =
            WrapText(text.text, rect.Size().x + 0.5f, [&](std::string_view s) { return Measure(s, scale); });
        glm::vec2 align = text.AlignmentFraction();
        float lineHeightPx = lineHeight * scale, block = lineHeightPx * float(lines.size());
        // A fraction of 1 puts the block against the top and 0 rests it on the bottom: in a
        // rectangle from 0 to 100, a block 40 high has its top at 100 or at 40.
        float top = glm::mix(rect.min.y + block, rect.max.y, align.y);
        if (align.y == 0.5f) top = rect.Center().y + block * 0.5f;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            float width = Measure(lines[i], scale);
            float x = rect.min.x + (rect.Size().x - width) * align.x;
            // `top` is the upper edge of the first line; its baseline lies one ascent lower, and
            // each further line one line height below that.
            float baseline = top - ascent * scale - lineHeightPx * float(i);
            Glyphs(lines[i], {x, baseline}, scale, color, clip);
        }
        ++stats->quads;
    }
};

GlRenderer::GlRenderer() = default;
// Defaulted here, after Impl is defined, because destroying it needs the complete type.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string& error) {
    // Built in a local and moved to impl_ only at the end, so a failure on the way frees what was
    // made and leaves impl_ untouched.
    auto impl = std::make_unique<Impl>();
    impl->worldProgram = Link(kWorldVertex, kWorldFragment, error);
    impl->uiProgram = impl->worldProgram ? Link(kUiVertex, kUiFragment, error) : 0;
    if (!impl->uiProgram) return false;
    GLuint w = impl->worldProgram, u = impl->uiProgram;
    // A uniform the linker has removed as unused gives -1, which the glUniform calls ignore.
    impl->uModel = glGetUniformLocation(w, "uModel");
    impl->uViewProj = glGetUniformLocation(w, "uViewProj");
    impl->uNormalMat = glGetUniformLocation(w, "uNormalMat");
    impl->uColor = glGetUniformLocation(w, "uColor");
    impl->uLightDir = glGetUniformLocation(w, "uLightDir");
    impl->uLight = glGetUniformLocation(w, "uLight");
    impl->uAmbient = glGetUniformLocation(w, "uAmbient");
    impl->uCamera = glGetUniformLocation(w, "uCamera");
    impl->uSky = glGetUniformLocation(w, "uSky");
    impl->uScreen = glGetUniformLocation(u, "uScreen");
    impl->uTexture = glGetUniformLocation(u, "uTexture");
    // Draw indexes the same array by ShapeKind. It has four slots, so a further kind needs a mesh
    // here and a larger array.
    impl->meshes[int(ShapeKind::Box)] = BoxMesh();
    impl->meshes[int(ShapeKind::Sphere)] = SphereMesh();
    impl->meshes[int(ShapeKind::Cylinder)] = CylinderMesh();
    impl->meshes[int(ShapeKind::Plane)] = PlaneMesh();
    glGenVertexArrays(1, &impl->uiVao);
    glGenBuffers(1, &impl->uiVbo);
    glBindVertexArray(impl->uiVao);
    // The attribute pointers below remember this buffer, so Flush can refill it without describing
    // the layout again.
    glBindBuffer(GL_ARRAY_BUFFER, impl->uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2),
                          reinterpret_cast<void*>(offsetof(Vertex2, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2),
                          reinterpret_cast<void*>(offsetof(Vertex2, color)));
    glBindVertexArray(0);
    impl->white = UploadTexture(1, 1, {255, 255, 255, 255});
    impl->hasFont = impl->LoadFont();
    // A missing font only warns and Init can still succeed: the world, cards and shapes are drawn,
    // but no text.
    if (!impl->hasFont)
        Log::Warning(std::string("renderer: cannot read the font ") + kFontFile + "; texts are not drawn");
    // OpenGL keeps an error until it is asked for, so this one test covers the whole setup. An
    // error still pending from before Init fails it too.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    impl_ = std::move(impl);
    return true;
}

// `viewport` is x, y, width and height in window pixels, and `pressed` is the widget to show as
// held down, or null. On return blending and the scissor test are off and no program or vertex
// array is bound.
void GlRenderer::Draw(const Engine& engine, glm::ivec4 viewport, const Selectable* pressed) {
    if (!impl_) return;
    Impl& r = *impl_;
    stats_ = {};
    r.stats = &stats_;
    r.viewport = viewport;
    const glm::vec2 size{float(viewport.z), float(viewport.w)};

    // The world.
    WorldPicture picture = PictureWorld(engine, size.x / std::max(size.y, 1.0f));
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    // glClear ignores the viewport but obeys the scissor box, so the box keeps the clear inside
    // this view.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    glClearColor(picture.background.r, picture.background.g, picture.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The meshes don't wind their faces one way: BoxMesh uses the same corner order on both sides
    // of an axis. Culling would drop faces that should be seen.
    glDisable(GL_CULL_FACE);
    if (picture.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glUseProgram(r.worldProgram);
        glm::mat4 viewProj = picture.projection * picture.view;
        glUniformMatrix4fv(r.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(r.uLightDir, 1, glm::value_ptr(picture.lightDirection));
        glUniform3fv(r.uLight, 1, glm::value_ptr(picture.lightColor));
        glUniform3fv(r.uAmbient, 1, glm::value_ptr(picture.ambientColor));
        glUniform3fv(r.uCamera, 1, glm::value_ptr(picture.cameraPosition));
        glUniform3fv(r.uSky, 1, glm::value_ptr(glm::vec3(picture.background)));
        bool blending = false;
        for (const WorldShape& shape : picture.shapes) {
            // The normal matrix below needs an inverse, so a shape squashed flat or with values
            // that are not finite is skipped. A cube with sides of 0.001 has a determinant of 1e-9
            // and still passes.
            float det = glm::determinant(glm::mat3(shape.model));
            if (!std::isfinite(det) || std::abs(det) < 1e-12f) continue;
            const bool seeThrough = shape.color.a < 1.0f;
            // State changes only when a run of solid or see-through shapes ends. See-through
            // shapes still test depth but don't write it, so they can't hide what is drawn after
            // them.
            if (seeThrough && !blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                // A volume standing on the floor shares the floor's plane: the floor wins, no stripes.
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(1.0f, 4.0f);
                blending = true;
            } else if (!seeThrough && blending) {  // the player's figure, drawn after them
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                glDisable(GL_POLYGON_OFFSET_FILL);
                blending = false;
            }
            // The inverse transpose keeps normals at right angles to their surface under uneven
            // scaling, where the model matrix would tilt them. The shader restores their length.
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(shape.model)));
            glUniformMatrix4fv(r.uModel, 1, GL_FALSE, glm::value_ptr(shape.model));
            glUniformMatrix3fv(r.uNormalMat, 1, GL_FALSE, glm::value_ptr(normal));
            glUniform4fv(r.uColor, 1, glm::value_ptr(shape.color));
            const Mesh& mesh = r.meshes[int(shape.kind)];
            glBindVertexArray(mesh.vao);
            glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
            ++stats_.shapes;
            ++stats_.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The last shape may have been see-through. With depth writes still off, the next frame's
        // glClear would leave the old depths in place.
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }

    // The canvases over it.
    glEnable(GL_BLEND);
    // Alpha has factors of its own to keep an opaque target opaque: an alpha of 0.5 over 1 gives
    // 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(r.uiProgram);
    glUniform2f(r.uScreen, size.x, size.y);
    glUniform1i(r.uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(r.uiVao);
    r.batchTexture = r.white;
    r.batchClip.reset();
    // Drawn before the elements, so the canvases cover the arrows where they overlap.
    if (picture.hasCamera) r.Indicators(engine, size);
    for (const UiElement& e : UiLayout::LayOut(engine, size)) {
        const GameObject& object = *e.object;
        const Selectable* widget = nullptr;
        // With several live selectables on the object the last one wins; it decides the tint here
        // and the drawn parts further down.
        for (const Selectable* s : object.GetComponents<Selectable>())
            if (s->IsActiveAndEnabled()) widget = s;
        for (const Image* image : object.GetComponents<Image>()) {
            if (!image->IsActiveAndEnabled()) continue;
            glm::vec4 color = image->color;
            color.a *= e.alpha;
            // A widget that can't be used is darkened and half as opaque, while a pressed one is
            // only darkened.
            if (widget && !widget->IsInteractable()) color *= glm::vec4(0.78f, 0.78f, 0.78f, 0.5f);
            if (widget && widget == pressed) color *= glm::vec4(0.78f, 0.78f, 0.78f, 1.0f);
            // A sprite is shown as a card named after it; an image without one is a plain fill of
            // its colour.
            GLuint texture = image->sprite ? r.Placeholder(image->sprite->name) : r.white;
            UiRect rect = e.rect;
            if (image->preserveAspect && image->sprite) {
                float aspect = float(kPlaceholderW) / float(kPlaceholderH);
                glm::vec2 fit = rect.Size();
                // The largest 2:1 rectangle that fits, centred below: 300 x 100 is too wide and
                // becomes 200 x 100, while 100 x 100 becomes 100 x 50.
                fit = fit.x / fit.y > aspect ? glm::vec2(fit.y * aspect, fit.y)
                                             : glm::vec2(fit.x, fit.x / aspect);
                rect = {rect.Center() - fit * 0.5f, rect.Center() + fit * 0.5f};
            }
            if (IsRound(object)) {
                // Round parts take neither the fill method nor a name, whose frame would draw a
                // box round them.
                r.Fan(EllipseShape(rect), rect, color, texture, e.clip);
                continue;
            }
            r.Fan(FillShape(rect, image->fillMethod, image->FillAmount(), image->fillFromEnd), rect, color,
                  texture, e.clip);
            // A partly filled image gets no name, as the frame would outline the whole rectangle
            // and hide how far it is filled.
            if (image->sprite && image->FillAmount() >= 1.0f) {
                // A wide widget with no text is a worded button (a square one an icon or swatch).
                if (widget && rect.Size().x >= 1.5f * rect.Size().y && !ShowsText(object))
                    r.LabelOn(image->sprite->name, rect, color, e.clip);
                else
                    r.NameOn(image->sprite->name, rect, color, e.clip);
            }
        }
        if (const MinimapDisplay* map = LiveOn<MinimapDisplay>(object))
            r.Minimap(*map, e.rect, e.alpha, e.clip);
        // Widget parts that have no pictures of their own.
        glm::vec2 rs = e.rect.Size();
        float shade = widget && !widget->IsInteractable() ? 0.5f : 1.0f;
        // Casting a null widget gives null, so an object without a live widget falls through all
        // three branches.
        auto* toggle = dynamic_cast<const Toggle*>(widget);
        auto* slider = dynamic_cast<const Slider*>(widget);
        if (toggle && !toggle->graphic.Get()) {
            // The box is 70 % of the shorter side. A toggle of 200 x 40 gets a side of 28, set 6
            // in from the left, and the white inner square starts 2.8 further in, leaving a dark
            // border.
            float side = std::min(rs.y, rs.x) * 0.7f;
            glm::vec2 at{e.rect.min.x + rs.y * 0.15f, e.rect.Center().y - side * 0.5f};
            r.Quad({at, at + side}, {0.2f, 0.2f, 0.25f, e.alpha * shade}, r.white, e.clip);
            r.Quad({at + side * 0.1f, at + side * 0.9f}, {1, 1, 1, e.alpha * shade}, r.white, e.clip);
            if (toggle->IsOn())
                r.Quad({at + side * 0.25f, at + side * 0.75f}, {0.2f, 0.6f, 0.3f, e.alpha * shade}, r.white,
                       e.clip);
        } else if (slider && !slider->fillRect.Get() && !slider->handleRect.Get()) {
            // The track is a quarter of the element's height and the knob a square of 90 % of it,
            // since k is half its side. At 200 wide, a value of 0.25 centres the knob 50 pixels
            // from the left.
            float t = slider->NormalizedValue(), h = rs.y * 0.25f, y = e.rect.Center().y;
            r.Quad({{e.rect.min.x, y - h * 0.5f}, {e.rect.max.x, y + h * 0.5f}},
                   {0.25f, 0.25f, 0.3f, e.alpha * shade}, r.white, e.clip);
            float x = e.rect.min.x + rs.x * t;
            r.Quad({{e.rect.min.x, y - h * 0.5f}, {x, y + h * 0.5f}}, {0.3f, 0.65f, 0.95f, e.alpha * shade},
                   r.white, e.clip);
            float k = rs.y * 0.45f;
            r.Quad({{x - k, y - k}, {x + k, y + k}}, {1, 1, 1, e.alpha * shade}, r.white, e.clip);
        } else if (auto* bar = dynamic_cast<const Scrollbar*>(widget); bar && object.Children().empty()) {
            bool vertical = rs.y > rs.x;
            int axis = vertical ? 1 : 0;
            // The handle keeps at least 5 % of the track, so it stays visible in long lists. On a
            // track of 200, size 0.25 and value 0.5 give a handle of 50 that starts at 75.
            float length = rs[axis] * std::max(float(bar->size), 0.05f);
            float start = e.rect.min[axis] + (rs[axis] - length) * bar->Value();
            UiRect handle = e.rect;
            handle.min[axis] = start;
            handle.max[axis] = start + length;
            r.Quad(handle, {0.85f, 0.85f, 0.9f, e.alpha * shade}, r.white, e.clip);
        }
        for (const Text* text : object.GetComponents<Text>()) {
            if (!text->IsActiveAndEnabled()) continue;
            glm::vec4 color = text->color;
            color.a *= e.alpha;
            UiRect rect = e.rect;
            if (toggle && !toggle->graphic.Get()) rect.min.x += rs.y;  // beside the drawn box
            // The font size follows the element's vertical scale. Without abs, a mirrored element
            // would give a negative size, which TextIn does not draw.
            r.TextIn(*text, rect, float(text->fontSize) * std::abs(e.scale.y), color, e.clip);
        }
    }
    // The last batch is still waiting and must go out while the UI program, its vertex array and
    // blending are in force.
    r.Flush();
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Returns the area as RGBA rows from the top down, the order WritePng needs. It reads the current
// framebuffer, so call it after Draw and before the window's buffers are swapped.
std::vector<unsigned char> GlRenderer::ReadPixels(glm::ivec4 viewport) const {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(viewport.z) *
                                      static_cast<std::size_t>(viewport.w) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport.x, viewport.y, viewport.z, viewport.w, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::size_t row = static_cast<std::size_t>(viewport.z) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    // OpenGL gives the bottom row first, so the rows are turned over: at a height of 3, output row
    // 0 comes from row 2.
    for (int y = 0; y < viewport.w; ++y)
        std::copy_n(
            pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(viewport.w - 1 - y) * row),
            row, flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    for (std::size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;  // the screen is opaque
    return flipped;
}

// Returns false with `error` set when the buffer is too short or the file can't be written.
bool WritePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // `ec` keeps this call from throwing and is not looked at: if the folder can't be made, the
    // write below fails and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The size is tested first because stbi_write_png is given no buffer length and would read
    // past the end of a short one.
    if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 ||
        stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = "cannot write the screenshot " + file;
        return false;
    }
    return true;
}

}  // namespace hr
