/*
 * Keeps a material as a shader name and two maps of properties, one of vectors and one of
 * textures. Reading from JSON picks the map by the form of each value, and the setters write to
 * the same maps. Floats and colours are views of the vector map, without storage of their own.
 */
#include "engine/render/Material.h"

#include "engine/core/Engine.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {
namespace {

struct SharedMaterials {
    std::shared_ptr<Material> grey = Material::Create(shaders::Grey);
};

}  // namespace

void Material::Describe(TypeBuilder<Material>& type) {
    type.Field("shader", &Material::shader).Field("properties", &Material::_properties);
}

void Material::Properties::Read(const Value& json, FieldReader& reader) {
    for (const auto& [property, value] : json.AsMap()) {
        const FieldReader::Step step(reader, property);
        if (!value.IsString()) {
            // Indexing makes the entry before the value is read, so `Has` finds the name even if
            // reading leaves the value untouched.
            ReadField(vectors[property], value, reader);
        } else if (const std::optional<Color> color = ParseColor(value.AsString())) {
            vectors[property] = {color->r, color->g, color->b, color->a};
        } else {
            // Colours are tried first, so a string that parses as one never gets here.
            ReadField(textures[property], value, reader);
        }
    }
}

std::shared_ptr<Material> Material::Create(std::string_view shader) {
    auto material = std::make_shared<Material>();
    material->name = material->shader = shader;
    return material;
}

// Callers share one instance: a property set through it changes for all of them.
const std::shared_ptr<Material>& Material::Grey() {
    return The<SharedMaterials>().grey;
}

bool Material::Has(std::string_view property) const {
    return _properties.vectors.contains(property) || _properties.textures.contains(property);
}

Vec4 Material::GetVector(std::string_view property, Vec4 fallback) const {
    const auto found = _properties.vectors.find(property);
    return found == _properties.vectors.end() ? fallback : found->second;
}

void Material::SetVector(std::string_view property, Vec4 value) {
    _properties.vectors[std::string(property)] = value;
}

// The first component alone counts: a stored (0.5, 2, 0, 1) gives 0.5.
float Material::GetFloat(std::string_view property, float fallback) const {
    return GetVector(property, Vec4(fallback)).x;
}

Color Material::GetColor(std::string_view property) const {
    const Vec4 value = GetVector(property, Vec4(1));
    return {value.x, value.y, value.z, value.w};
}

// Null means either no entry or an entry holding null; `Has` tells them apart.
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const auto found = _properties.textures.find(property);
    return found == _properties.textures.end() ? nullptr : found->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    _properties.textures[std::string(property)] = std::move(texture);
}

}  // namespace engine
