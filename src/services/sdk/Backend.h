#pragma once

#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Promise.h"
#include "engine/core/Records.h"
#include "services/sdk/Results.h"

/// What the SDK's operations share: posting to the backend, and opening its envelope.
namespace services::Corvane {

struct Reply {
    bool delivered = false;
    std::string text;  ///< the body, or what went wrong
};

/// Sends at once, whether or not it is awaited.
engine::Promise<Reply> PostToBackend(std::string_view path, const engine::Value& body);

/// The `code` of an envelope (0 when it has none); nothing for a text that is no envelope.
std::optional<int> CodeOf(const std::string& text);
/// Delivered and no refusal, which needs no envelope.
bool IsAccepted(const Reply& reply);

/// Nothing when the text is not the JSON of such a record.
template <class Record>
std::optional<Record> TryRead(const std::string& text) {
    std::optional<Record> record;
    try {
        engine::ReadRecord(record, engine::TryParseJson(text).value_or(engine::Value()));
    } catch (const engine::Error&) {
        return std::nullopt;
    }
    return record;
}

template <class T>
std::optional<FalqenResp<T>> ReadEnvelope(const std::string& text) {
    return TryRead<FalqenResp<T>>(text);
}

/// The payload of a reply that was delivered, well-formed and no refusal.
template <class T>
std::optional<T> PayloadOf(const Reply& reply) {
    const auto envelope = reply.delivered ? ReadEnvelope<T>(reply.text) : std::nullopt;
    return envelope && envelope->code == 0 ? std::optional(envelope->data) : std::nullopt;
}

inline OperationResult Success(std::string message) {
    return {true, 0, std::move(message)};
}

inline OperationResult Failure(std::string message, int code = -1) {
    return {false, code, std::move(message)};
}

/// Writes to the standard output, past the engine log's listeners.
void PrintLine(std::string_view line);

}  // namespace services::Corvane
