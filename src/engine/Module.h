#pragma once

namespace engine {

class TypeRegistry;

/// The engine's own components and data assets, and the loaders of its file formats.
void RegisterTypes(TypeRegistry& types);

}  // namespace engine
