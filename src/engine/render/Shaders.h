#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

/// The programs behind the shaders' names, each compiled when it is first used. All of them write premultiplied alpha.
class Shaders {
public:
    /// The texture unit of a shader's second texture.
    static constexpr int DataUnit = 1;

    /// Makes the state's program current, with its material's properties. Answers the name of the property whose
    /// texture it expects in `DataUnit`, if any.
    std::string_view Use(const DrawList::State& state, const Mat4& worldToClip);

private:
    struct Property {
        std::string name;
        int location = -1;
        bool isNumber = false;
    };

    struct Program {
        unsigned id = 0;
        int worldToClip = -1;
        std::vector<Property> properties;
        std::string dataTexture;
    };

    static Program Link(std::string_view place, std::string_view finish, bool glyphs);

    /// For each shader, the one for pictures and the one for glyphs.
    std::vector<std::array<Program, 2>> _programs;
};

}  // namespace engine
