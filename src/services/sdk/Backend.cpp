/*
 * Posts JSON to the backend and wraps each answer in a `Reply`. The text is parsed once, in
 * `Read`, and the later questions about code or payload use that value.
 */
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

Reply Reply::Read(bool delivered, std::string text) {
    Reply reply{delivered, std::move(text)};
    reply.json = TryParseJson(reply.text).value_or(Value());
    return reply;
}

std::optional<int> Reply::Code() const {
    const auto envelope = As<BareEnvelope>();
    return envelope ? std::optional(envelope->code) : std::nullopt;
}

bool Reply::Refuses() const {
    if (const std::optional<int> code = Code())
        return *code != 0;
    // Reached by text that is no envelope: a cut-off `{"code":5,"mes` refuses by its beginning,
    // while a plain `ok` does not.
    return text.starts_with(R"({"code":)") && !text.starts_with(R"({"code":0,)");
}

Promise<Reply> PostToBackend(std::string_view path, const Value& body) {
    Promise<Reply> reply;
    HttpRestful::Instance().Exchange(HttpRestful::BackendUrl(path), ToJson(body),
                                     [reply](Reply answer) { reply.Resolve(std::move(answer)); });
    return reply;
}

void PrintLine(std::string_view line) {
    fmt::print("{}\n", line);
    // Flushed at each line, or output to a pipe could wait in the buffer.
    std::fflush(stdout);
}

}  // namespace services::Corvane
