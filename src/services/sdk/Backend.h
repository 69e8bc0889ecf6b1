#pragma once

#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Promise.h"
#include "engine/core/Records.h"
#include "services/sdk/Results.h"

/// What the SDK's operations share: posting to the backend, and opening its envelope.
namespace services::Corvane {

/// A reply of the backend, read once. One rule tells a refusal, whoever asks.
struct Reply {
    /// Read as JSON when it arrives; null when it is none.
    static Reply Read(bool delivered, std::string text);

    /// The `code` of an envelope (0 when it has none); nothing for a text that is no envelope.
    std::optional<int> Code() const;
    /// An envelope whose code is not 0 refuses, and so does a text that begins as one (`{"code":` without `0,`) but
    /// is no envelope.
    bool Refuses() const;
    /// Delivered, and no refusal, which needs no envelope.
    bool Accepted() const { return delivered && !Refuses(); }

    /// Nothing when the body is not the JSON of such a record.
    template <class Record>
    std::optional<Record> As() const {
        std::optional<Record> record;
        try {
            engine::ReadRecord(record, json);
        } catch (const engine::Error&) {
            return std::nullopt;
        }
        return record;
    }
    template <class T>
    std::optional<FalqenResp<T>> Envelope() const {
        return As<FalqenResp<T>>();
    }
    /// The payload of a reply that was delivered, well-formed and no refusal.
    template <class T>
    std::optional<T> PayloadOf() const {
        const auto envelope = delivered ? Envelope<T>() : std::nullopt;
        return envelope && envelope->code == 0 ? std::optional(envelope->data) : std::nullopt;
    }

    bool delivered = false;
    std::string text;  ///< the body, or what went wrong
    engine::Value json;
};

/// Sends at once, whether or not it is awaited.
engine::Promise<Reply> PostToBackend(std::string_view path, const engine::Value& body);

inline OperationResult Success(std::string message) {
    return {true, 0, std::move(message)};
}

inline OperationResult Failure(std::string message, int code = -1) {
    return {false, code, std::move(message)};
}

/// Writes to the standard output, past the engine log's listeners.
void PrintLine(std::string_view line);

}  // namespace services::Corvane
