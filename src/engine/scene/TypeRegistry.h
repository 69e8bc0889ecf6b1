#pragma once

#include <string_view>
#include <unordered_map>

#include "engine/scene/TypeBuilder.h"

namespace engine {

/// The components and data assets that content files and scripts can name. Each module's `RegisterTypes` fills it.
class TypeRegistry {
public:
    /// Each goes by its class name, without the namespace.
    template <class... Types>
    void Add() {
        (Add(TypeOf<Types>()), ...);
    }

    void Add(const TypeInfo& type) {
        if (_types.try_emplace(type.name, &type).first->second != &type)
            throw Error("Two types are named {}", type.name);
    }

    const TypeInfo* Find(std::string_view name) const {
        const auto found = _types.find(name);
        return found == _types.end() ? nullptr : found->second;
    }

    const auto& All() const { return _types; }

private:
    std::unordered_map<std::string_view, const TypeInfo*> _types;
};

}  // namespace engine
