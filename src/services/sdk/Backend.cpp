#include "services/sdk/Backend.h"

#include <cstdio>

#include "services/sdk/HttpRestful.h"

namespace services::Corvane {

using namespace engine;

namespace {

/// A refusal is one whatever its other members hold.
struct BareEnvelope {
    static void Fields(auto& self, auto visit) { visit("code", self.code); }

    int code = 0;
};

}  // namespace

Promise<Reply> PostToBackend(std::string_view path, const Value& body) {
    Promise<Reply> reply;
    HttpRestful::Instance().Post(HttpRestful::BackendUrl(path), ToJson(body),
                                 [reply](bool delivered, const std::string& text) {
                                     reply.Resolve({delivered, text});
                                 });
    return reply;
}

std::optional<int> CodeOf(const std::string& text) {
    const auto envelope = TryRead<BareEnvelope>(text);
    return envelope ? std::optional(envelope->code) : std::nullopt;
}

bool IsAccepted(const Reply& reply) {
    return reply.delivered && CodeOf(reply.text).value_or(0) == 0;
}

void PrintLine(std::string_view line) {
    fmt::print("{}\n", line);
    std::fflush(stdout);
}

}  // namespace services::Corvane
