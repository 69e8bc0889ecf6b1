#include "engine/render/Shaders.h"

#include <GLES3/gl3.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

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
    gl_Position = worldToClip * vec4(position, 1.0);
}
)";

constexpr std::string_view FragmentSource = R"(
uniform sampler2D picture;
in vec2 uv;
in vec4 tint;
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

struct Shader {
    std::string_view name;
    std::string_view finish;
};

constexpr Shader BuiltIn[] = {
    {shaders::Default, "vec4 Finish(vec4 color) { return color; }"},
    {shaders::Additive, "vec4 Finish(vec4 color) { return vec4(color.rgb, 0.0); }"},
    {shaders::Grey, R"(
uniform float _GreyAmount;
vec4 Finish(vec4 color) {
    return vec4(mix(color.rgb, vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), _GreyAmount), color.a);
})"},
};

void Attach(GLuint program, GLenum stage, std::string_view body) {
    const std::string source = fmt::format("#version 300 es\nprecision highp float;\n{}", body);
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

}  // namespace

Shaders::Program Shaders::Link(std::string_view finish, bool glyphs) {
    Program program{glCreateProgram()};
    Attach(program.id, GL_VERTEX_SHADER, VertexSource);
    Attach(program.id, GL_FRAGMENT_SHADER,
           fmt::format("{}{}{}", glyphs ? FetchGlyph : FetchPicture, finish, FragmentSource));
    glLinkProgram(program.id);

    char text[512] = {};
    GLint linked = GL_FALSE;
    glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        glGetProgramInfoLog(program.id, sizeof text, nullptr, text);
        throw Error("A shader cannot be compiled: {}", text);
    }

    program.worldToClip = glGetUniformLocation(program.id, "worldToClip");
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.id, i, sizeof text, nullptr, &size, &type, text);
        if (type == GL_FLOAT || type == GL_FLOAT_VEC4)
            program.properties.push_back({text, glGetUniformLocation(program.id, text), type == GL_FLOAT});
    }
    return program;
}

void Shaders::Use(const DrawList::State& state, const Mat4& worldToClip) {
    const Material* material = state.material;
    const Shader* shader = material ? std::ranges::find(BuiltIn, material->shader, &Shader::name) : BuiltIn;
    if (shader == std::end(BuiltIn))
        shader = BuiltIn;

    _programs.resize(std::size(BuiltIn));
    Program& program = _programs[shader - BuiltIn][state.glyphs];
    if (program.id == 0)
        program = Link(shader->finish, state.glyphs);

    glUseProgram(program.id);
    glUniformMatrix4fv(program.worldToClip, 1, GL_FALSE, &worldToClip[0].x);
    for (const Property& property : program.properties) {
        const Vec4 value = material ? material->GetVector(property.name, Vec4(1)) : Vec4(1);
        if (property.isNumber)
            glUniform1f(property.location, value.x);
        else
            glUniform4f(property.location, value.x, value.y, value.z, value.w);
    }
}

}  // namespace engine
