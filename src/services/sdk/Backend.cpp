#include "services/sdk/Backend.h"

#include <cstdio>

#include "services/sdk/HttpRestful.h"

namespace services::Corvane {

using namespace engine;

Promise<Reply> PostToBackend(std::string_view path, const Value& body) {
    Promise<Reply> reply;
    HttpRestful::Instance().Post(HttpRestful::BackendUrl(path), ToJson(body),
                                 [reply](bool delivered, const std::string& text) {
                                     reply.Resolve({delivered, text});
                                 });
    return reply;
}

std::optional<int> CodeOf(const std::string& text) {
    const auto envelope = ReadEnvelope<Value>(text);
    return envelope ? std::optional(envelope->code) : std::nullopt;
}

void PrintLine(std::string_view line) {
    fmt::print("{}\n", line);
    std::fflush(stdout);
}

}  // namespace services::Corvane
