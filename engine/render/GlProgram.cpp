/*
 * Builds one program per variant from a single vertex text and a single fragment text, which the
 * preprocessor cuts down by the VARIANT define. Build compiles both stages through Compile, links
 * them, looks up the uniform locations and fixes the sampler units, so that drawing afterwards
 * takes only Use and the per-draw uniforms. A failed stage is logged and no program is kept, which
 * is what Valid reports.
 */
#include "engine/render/GlProgram.h"

#include "engine/core/Log.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

namespace engine
{

namespace
{
// Only the variants that read uv and uv2 pass them on: every interpolated value costs the
// software renderer time per pixel.
constexpr const char* vertexSource = R"(
#define NEEDS_UV (VARIANT != 4 && VARIANT != 5)
#define NEEDS_UV2 (VARIANT == 2 || VARIANT == 3)
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aUv2;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
#if NEEDS_UV
out vec2 vUv;
#endif
#if NEEDS_UV2
out vec2 vUv2;
#endif
out vec4 vColor;
void main()
{
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
#if NEEDS_UV
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#if NEEDS_UV2
    vUv2 = aUv2;
#endif
    vColor = aColor;
}
)";

// Variants follow ShaderKind: 0 default, 1 greyscale, 2 radial fill, 3 soft mask, 4 depth;
// then 5, the default one for a texture of one colour, which arrives in uParams instead of
// being sampled at every pixel. Colour leaves premultiplied by its alpha; uStraightAlpha is 0
// for colour that arrives premultiplied already.
constexpr const char* fragmentSource = R"(
#if VARIANT != 4 && VARIANT != 5
in vec2 vUv;
#endif
#if VARIANT == 2 || VARIANT == 3
in vec2 vUv2;
#endif
in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2D uMask;
uniform vec4 uParams;
uniform float uStraightAlpha;
out vec4 fragColor;
void main()
{
#if VARIANT == 4
    vec4 c = vec4(0.0);
#elif VARIANT == 5
    vec4 c = uParams * vColor;
#else
    vec4 c = texture(uTexture, vUv) * vColor;
#endif
#if VARIANT == 1
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(grey), clamp(uParams.x, 0.0, 1.0));
#elif VARIANT == 2
    vec2 d = vUv2 - vec2(0.5);
    float angle = degrees(atan(d.x, d.y)) - uParams.y; // clockwise from the top
    if (uParams.z < 0.5) angle = -angle;
    angle = mod(angle, 360.0);
    if (uParams.x <= 0.0 || angle > uParams.x * 360.0) discard;
#elif VARIANT == 3
    c.a *= clamp((uParams.x - vUv2.x) / 0.1, 0.0, 1.0) * uParams.y * texture(uMask, vUv2).a;
#endif
    // Leaves premultiplied: the blending then needs no multiplication of its own.
    fragColor = vec4(c.rgb * mix(1.0, c.a, uStraightAlpha), c.a);
}
)";

// The caller owns the shader returned. 0 marks failure, as GL never gives that name to a shader.
unsigned Compile(unsigned kind, const std::string& source)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero and is 0 when there is no log. At least
        // one zeroed char keeps the text below a valid, empty string in that case.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error(std::string("Shader compile failed: ") + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GlProgram::~GlProgram()
{
    // An object that was never built makes no GL call here.
    if (program) glDeleteProgram(program);
}

bool GlProgram::Build(int variant)
{
    // GLSL wants #version ahead of everything but blanks and comments, so the shared texts carry
    // none and get it here. Variant 2, for instance, puts "#define VARIANT 2" next, which switches
    // on both uv outputs and the radial fill.
    const std::string header = "#version 330 core\n#define VARIANT " + std::to_string(variant) + "\n";
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertexSource);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both; the one that
    // succeeded must still be deleted.
    if (!vs || !fs)
    {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        Log::Error("Shader link failed for variant " + std::to_string(variant));
        glDeleteProgram(program);
        // Keeps Valid false and the destructor from deleting the same name again.
        program = 0;
        return false;
    }
    // A uniform the variant does not use, such as uParams in variant 0, can come back as -1;
    // glUniform calls ignore that location, so callers need not tell variants apart.
    viewProjection = glGetUniformLocation(program, "uViewProjection");
    uvTransform = glGetUniformLocation(program, "uUvTransform");
    params = glGetUniformLocation(program, "uParams");
    straightAlpha = glGetUniformLocation(program, "uStraightAlpha");
    // glUniform1i writes to the program in use, so this must come first. The units stay with the
    // program: uTexture reads unit 0 and uMask unit 1. The program is still bound on return.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(program, "uMask"), 1);
    return true;
}

void GlProgram::Use() const
{
    glUseProgram(program);
}

} // namespace engine
