#pragma once

#include "engine/core/Json.h"
#include "engine/core/Records.h"

namespace host {

/// JSON text to and from the records of engine/core/Records.h.
struct JsonUtil {
    template <class T>
    static std::string toJson(const T& record) {
        return engine::ToJson(engine::RecordToValue(record));
    }

    /// Nothing for an empty text or "null". Throws for malformed JSON.
    template <class T>
    static std::optional<T> parse(std::string_view text) {
        std::optional<T> record;
        if (!text.empty())
            engine::ReadRecord(record, engine::ParseJson(text, "JSON"));
        return record;
    }
};

}  // namespace host
