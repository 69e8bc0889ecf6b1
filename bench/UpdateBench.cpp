#include <string>

#include "Bench.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/crypto/Crypto.h"
#include "framework/formats/Compression.h"
#include "framework/formats/VersionList.h"

namespace {

using namespace engine;
using namespace framework;

/// `count` copies of `item` after the first, each after a comma.
std::string Followed(std::string text, std::string_view item, std::size_t count) {
    text.reserve(text.size() + count * (item.size() + 1));
    while (count-- > 0)
        text.append(",").append(item);
    return text;
}

/// What the game does with a list that has arrived compressed, before it is stored: inflate it within the bound, read
/// it and check its signature.
bool Judge(const std::string& packed, const std::string& publicKey) {
    try {
        const std::string text = Decompress(packed, VersionList::LongestText).value_or(packed);
        return VersionList::Parse(text).IsSignedBy(publicKey);
    } catch (const Error&) {
        return false;
    }
}

void JudgeList(benchmark::State& state, const std::string& packed, bool genuine, const char* target) {
    const std::string publicKey =
        FromBase64(ParseJson(ReadFile(CONTENT_FOLDER "/settings.json"), "settings")["updatePublicKey"].ToText());
    for (auto _ : state)
        if (Judge(packed, publicKey) != genuine)
            state.SkipWithError("judged wrongly");
    state.counters["KB_packed"] = static_cast<double>(packed.size()) / 1000;
    state.SetLabel(target);
}

void GenuineList(benchmark::State& state) {
    JudgeList(state, ReadFile(std::string(CONTENT_FOLDER "/") + VersionList::CompressedFileName), true,
              "target: well within a frame");
}
BENCHMARK(GenuineList)->Unit(benchmark::kMillisecond);

void HostileListOfEmptyEntries(benchmark::State& state) {
    JudgeList(state, Compress(Followed(R"({"version":9,"resources":[{})", "{}", 319'999) + "]}"), false,
              "target: refused in well under a second, off the main thread");
}
BENCHMARK(HostileListOfEmptyEntries)->Unit(benchmark::kMillisecond);

void HostileListOfNamedEntries(benchmark::State& state) {
    // As long as a list may be, with entries that each pass, so that all of it is read and re-encoded
    std::string entries = R"({"version":9,"resources":[)";
    for (int i = 0; entries.size() < VersionList::LongestText - 32; ++i)
        entries += fmt::format(R"({}{{"name":"{:x}"}})", i ? "," : "", i);
    JudgeList(state, Compress(entries + "]}"), false, "target: refused in well under a second, off the main thread");
}
BENCHMARK(HostileListOfNamedEntries)->Unit(benchmark::kMillisecond);

void HostileInflatingList(benchmark::State& state) {
    std::string zeros = "[0";
    zeros.reserve(std::size_t{64} << 20);
    while (zeros.size() < (std::size_t{64} << 20) - 2)
        zeros += ",0";
    JudgeList(state, Compress(zeros + "]"), false, "target: refused once its bound is inflated");
}
BENCHMARK(HostileInflatingList)->Unit(benchmark::kMillisecond);

/// A backend reply as long as replies may be, of the shape that costs the reader most.
void LongBackendReply(benchmark::State& state) {
    const std::string reply = Followed("[{}", "{}", (std::size_t{4} << 20) / 3 - 1) + "]";
    for (auto _ : state)
        benchmark::DoNotOptimize(TryParseJson(reply));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
    state.SetLabel("target: under a second, on the thread pool");
}
BENCHMARK(LongBackendReply)->Unit(benchmark::kMillisecond);

}  // namespace
