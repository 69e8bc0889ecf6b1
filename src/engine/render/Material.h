#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

/// The names of the built-in shaders. Each multiplies by "_Color".
namespace shaders {
inline constexpr std::string_view Default = "Default";
/// Drains the colour, by "_GreyAmount" (1 unless set).
inline constexpr std::string_view Grey = "Grey";
inline constexpr std::string_view Additive = "Additive";
/// Crumbles away as "_animation" goes from 1 to 0.
inline constexpr std::string_view Dissolve = "Dissolve";
/// Shows the red of the row of pixels "_MusicData" as the heights of bars.
inline constexpr std::string_view Spectrum = "Spectrum";
/// A mesh also throws a flat shadow, once "_ShadowProjDir" is set. docs/content.md lists its properties.
inline constexpr std::string_view Shadowed = "Shadowed";
}  // namespace shaders

/// A shader's name and the values of its properties. A shader of an unknown name draws as the default one.
class Material final : public Asset {
public:
    static constexpr std::string_view MainTextureName = "_MainTex";
    static constexpr std::string_view ColorName = "_Color";

    static void Describe(TypeBuilder<Material>& type);
    static std::shared_ptr<Material> Create(std::string_view shader);
    /// The one shared material that greys a graphic out.
    static const std::shared_ptr<Material>& Grey();
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    bool Has(std::string_view property) const;
    /// Numbers, vectors and colours are one kind of property: a number is the first of four.
    Vec4 GetVector(std::string_view property, Vec4 fallback = {}) const;
    void SetVector(std::string_view property, Vec4 value);
    float GetFloat(std::string_view property, float fallback = 0) const;
    void SetFloat(std::string_view property, float value) { SetVector(property, {value, 0, 0, 0}); }
    /// White when it is not set.
    Color GetColor(std::string_view property = ColorName) const;
    void SetColor(std::string_view property, Color color) { SetVector(property, {color.r, color.g, color.b, color.a}); }
    std::shared_ptr<Texture> GetTexture(std::string_view property = MainTextureName) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);

    std::string shader{shaders::Default};

private:
    struct Properties {
        void Read(const Value& json, FieldReader& reader);

        std::map<std::string, Vec4, std::less<>> vectors;
        std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    };

    Properties _properties;
};

}  // namespace engine
