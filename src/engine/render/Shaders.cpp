/*
 * Builds GLSL programs from shared text and a few functions, and makes them current for drawing.
 * `Place` moves a vertex, `Fetch` reads the texture and `Finish` decides the final colour; `Link`
 * joins them with the common code. `Use` picks the shader by name, links it on first use and fills
 * its uniforms from the material. Those uniforms are found by asking the linked program, so a new
 * float or vec4 property needs only its declaration in the GLSL.
 */
#include "engine/render/Shaders.h"

#include <GLES3/gl3.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

// The tint is premultiplied here, so its product with a premultiplied texel stays premultiplied.
// `Place` is not defined in this text: `Link` puts the shader's own version in front.
constexpr std::string_view VertexSource = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 vertexUv;
layout(location = 2) in vec4 vertexColor;
uniform mat4 worldToClip;
uniform vec4 _Color;
out vec2 uv;
out vec4 tint;
void main() {
    uv = vertexUv;
    tint = vertexColor * _Color;
    tint.rgb *= tint.a;
    gl_Position = worldToClip * vec4(Place(position), 1.0);
}
)";

constexpr std::string_view FragmentInputs = R"(
uniform sampler2D picture;
in vec2 uv;
in vec4 tint;
)";

constexpr std::string_view FragmentSource = R"(
out vec4 result;
void main() {
    result = Finish(Fetch(picture, uv) * tint);
}
)";

// Bilinear filtering is good for halving, so the bias keeps a reduced picture crisp, and spares it a second level.
constexpr std::string_view FetchPicture = R"(
vec4 Fetch(sampler2D picture, vec2 uv) { return texture(picture, uv, -1.0); }
)";

// See GlyphAtlas for the two channels and the shifted coordinate.
constexpr std::string_view FetchGlyph = R"(
vec4 Fetch(sampler2D atlas, vec2 uv) {
    float outlined = step(1.5, uv.x);
    vec2 coverage = texture(atlas, vec2(uv.x - 2.0 * outlined, uv.y)).rg;
    return vec4(mix(coverage.r, coverage.g, outlined));
}
)";

// `finish` and `place` hold whole GLSL definitions, with the uniforms they read. A shader that
// leaves `place` out keeps its vertices where they are.
struct Shader {
    std::string_view name;
    std::string_view finish;
    std::string_view place = "vec3 Place(vec3 position) { return position; }";
};

// Leaving out the faces that are turned from the light keeps a closed mesh from darkening the ground twice.
constexpr Shader Shadow = {"Shadow", R"(
uniform vec4 _ShadowFadeParams;
uniform float _ShadowFalloff;
in vec3 fromFoot;
vec4 Finish(vec4 color) {
    if (gl_FrontFacing) discard;
    float far = max(length(fromFoot) - _ShadowFadeParams.x, 1e-4) / _ShadowFadeParams.y;
    return vec4(0.0, 0.0, 0.0, color.a * _ShadowFadeParams.z * exp(-pow(far, _ShadowFalloff)));
})",
                           R"(
uniform vec4 _WorldPos, _ShadowProjDir, _ShadowPlane;
out vec3 fromFoot;
vec3 Drop(vec3 point, vec3 way) {
    return point + way * (_ShadowPlane.w - dot(_ShadowPlane.xyz, point)) / min(dot(_ShadowPlane.xyz, way), -1e-3);
}
vec3 Place(vec3 position) {
    vec3 onPlane = Drop(position, _ShadowProjDir.xyz);
    fromFoot = onPlane - Drop(_WorldPos.xyz, -_ShadowPlane.xyz);
    return onPlane;
})"};

// `Use` falls back to the first entry, so Default must stay there. Additive writes alpha 0, which
// under premultiplied blending leaves the background in full. Dissolve gives each pixel a fixed
// threshold below 1: pixel (1, 0) has about 0.755, so it stays at an `_animation` of 0.8 and is
// gone at 0.7.
constexpr Shader BuiltIn[] = {
    {shaders::Default, "vec4 Finish(vec4 color) { return color; }"},
    {shaders::Additive, "vec4 Finish(vec4 color) { return vec4(color.rgb, 0.0); }"},
    {shaders::Grey, R"(
uniform float _GreyAmount;
vec4 Finish(vec4 color) {
    return vec4(mix(color.rgb, vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), _GreyAmount), color.a);
})"},
    {shaders::Dissolve, R"(
uniform float _animation;
vec4 Finish(vec4 color) {
    if (fract(dot(floor(gl_FragCoord.xy), vec2(0.75487767, 0.56984029))) >= _animation) discard;
    return color;
})"},
    {shaders::Spectrum, R"(
uniform sampler2D _MusicData;
vec4 Finish(vec4 color) {
    if (uv.y >= texture(_MusicData, vec2(uv.x, 0.5)).r) discard;
    return color;
})"},
    Shadow,
};

void Attach(GLuint program, GLenum stage, std::string_view body) {
    // GLSL ES demands the version on the very first line, so it is added here, ahead of all other
    // text.
    const std::string source = fmt::format("#version 300 es\nprecision highp float;\n{}", body);
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

}  // namespace

Shaders::Program Shaders::Link(std::string_view place, std::string_view finish, bool glyphs) {
    Program program{glCreateProgram()};
    Attach(program.id, GL_VERTEX_SHADER, fmt::format("{}{}", place, VertexSource));
    Attach(program.id, GL_FRAGMENT_SHADER,
           fmt::format("{}{}{}{}", FragmentInputs, glyphs ? FetchGlyph : FetchPicture, finish, FragmentSource));
    glLinkProgram(program.id);

    char text[512] = {};
    GLint linked = GL_FALSE;
    glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    // `Attach` does not look at the compile status: a shader that failed to compile makes the link
    // fail, and so ends up here.
    if (!linked) {
        glGetProgramInfoLog(program.id, sizeof text, nullptr, text);
        throw Error("A shader cannot be compiled: {}", text);
    }

    program.worldToClip = glGetUniformLocation(program.id, "worldToClip");
    // `glUniform1i` below sets a value in the current program, so this must come first.
    glUseProgram(program.id);
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.id, i, sizeof text, nullptr, &size, &type, text);
        const GLint location = glGetUniformLocation(program.id, text);
        // The matrix is neither of these types and is skipped, as it has its own location.
        // `picture` is passed over too, and keeps the sampler default of unit 0.
        if (type == GL_FLOAT || type == GL_FLOAT_VEC4) {
            program.properties.push_back({text, location, type == GL_FLOAT});
        } else if (type == GL_SAMPLER_2D && text != std::string_view("picture")) {
            program.dataTexture = text;
            glUniform1i(location, DataUnit);
        }
    }
    return program;
}

std::string_view Shaders::Use(const DrawList::State& state, const Mat4& worldToClip) {
    const Material* material = state.material;
    // A shadow overrides the material's shader but still takes its properties from that material.
    const std::string_view name = state.shadow ? Shadow.name : material ? material->shader : shaders::Default;
    const Shader* shader = std::ranges::find(BuiltIn, name, &Shader::name);
    if (shader == std::end(BuiltIn))
        shader = BuiltIn;

    _programs.resize(std::size(BuiltIn));
    Program& program = _programs[shader - BuiltIn][state.glyphs];
    if (program.id == 0)
        program = Link(shader->place, shader->finish, state.glyphs);

    glUseProgram(program.id);
    glUniformMatrix4fv(program.worldToClip, 1, GL_FALSE, &worldToClip[0].x);
    for (const Property& property : program.properties) {
        // A property that the material lacks becomes 1 in all four parts, which makes an unset
        // `_Color` white and an unset `_GreyAmount` full grey.
        const Vec4 value = material ? material->GetVector(property.name, Vec4(1)) : Vec4(1);
        if (property.isNumber)
            glUniform1f(property.location, value.x);
        else
            glUniform4f(property.location, value.x, value.y, value.z, value.w);
    }
    return program.dataTexture;
}

}  // namespace engine
