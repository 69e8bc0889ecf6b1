#pragma once

#include "engine/core/Json.h"
#include "engine/scene/TypeBuilder.h"

namespace pack {

/// Reads a JSON file into a described record. A mistake names the file and the place in it.
template <class T>
T ReadDocument(const std::string& path, std::string_view text) {
    const engine::Value json = engine::ParseJson(text, path);
    engine::FieldReader reader;
    T document{};
    try {
        engine::ReadField(document, json, reader);
    } catch (const std::exception& error) {
        throw engine::Error("{}: {}: {}", path, reader.place, error.what());
    }
    return document;
}

}  // namespace pack
