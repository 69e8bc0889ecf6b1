/*
 * Wraps PCRE2 for searching UTF-8 text. A pattern is compiled once, and each search then makes its
 * own match data, so the compiled code is only read. Matches are views into the caller's text and
 * must not outlive it. Both forms of replacing rest on the search for all matches and on the gaps
 * it records between them.
 */
#include "engine/pattern/Regex.h"

// Must stand before the header, which picks its function names by it. With 8-bit units, all
// offsets are in bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// An empty view may hold a null pointer, so PCRE2 gets the address of an empty literal instead.
PCRE2_SPTR BytesOf(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

}  // namespace

Regex::Regex(std::string_view pattern, Dot dot) {
    const std::uint32_t options =
        PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | (dot == Dot::MatchesLineBreak ? PCRE2_DOTALL : 0);
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(BytesOf(pattern), pattern.size(), options, &error, &offset, nullptr);
    if (!code)
        throw Error("The pattern {} is malformed at {}", pattern, offset);
    // Compiled to machine code, a match reads past an invalid byte where it stands, instead of checking the rest of
    // the text at every call: finding many matches in a long text would take time in the square of its length.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    // The pointer keeps its deleter although the field's type is void, and copies of a Regex share
    // the one compiled pattern.
    _code = std::shared_ptr<pcre2_code>(code, pcre2_code_free);
}

std::vector<Regex::Match> Regex::FindAll(std::string_view text) const {
    const auto* code = static_cast<const pcre2_code*>(_code.get());
    const std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> data(
        pcre2_match_data_create_from_pattern(code, nullptr), pcre2_match_data_free);
    const PCRE2_SIZE* spans = pcre2_get_ovector_pointer(data.get());

    std::vector<Match> matches;
    // With `\d+`, "a1b22" gives "1" with the gap "a", then "22" with the gap "b". Each search
    // starts at the end of the last match but sees the whole text, so a lookbehind still works.
    // PCRE2_NOTEMPTY keeps `from` moving: an empty match would be found again forever.
    for (std::size_t from = 0;
         pcre2_match(code, BytesOf(text), text.size(), from, PCRE2_NOTEMPTY, data.get(), nullptr) > 0;
         from = spans[1]) {
        Match& match = matches.emplace_back(Match{text.substr(from, spans[0] - from), spans[0]});
        // Every group gets an entry, so group numbers stay valid as indices: `(a)|(b)` on "b"
        // gives "b", "", "b". An unset offset must not reach substr, which would throw.
        for (std::size_t i = 0; i < 2 * std::size_t{pcre2_get_ovector_count(data.get())}; i += 2)
            match.groups.push_back(spans[i] == PCRE2_UNSET ? "" : text.substr(spans[i], spans[i + 1] - spans[i]));
    }
    return matches;
}

std::optional<Regex::Match> Regex::MatchAt(std::string_view text, std::size_t position) const {
    const auto* code = static_cast<const pcre2_code*>(_code.get());
    const std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> data(
        pcre2_match_data_create_from_pattern(code, nullptr), pcre2_match_data_free);
    // A position at the very end is allowed, and unlike in FindAll an empty match counts.
    if (position > text.size() ||
        pcre2_match(code, BytesOf(text), text.size(), position, PCRE2_ANCHORED, data.get(), nullptr) <= 0)
        return std::nullopt;
    const PCRE2_SIZE* spans = pcre2_get_ovector_pointer(data.get());
    Match match{text.substr(position, 0), position};
    for (std::size_t i = 0; i < 2 * std::size_t{pcre2_get_ovector_count(data.get())}; i += 2)
        match.groups.push_back(spans[i] == PCRE2_UNSET ? "" : text.substr(spans[i], spans[i + 1] - spans[i]));
    return match;
}

std::string Regex::Replace(std::string_view text, const std::function<std::string(const Match&)>& replace) const {
    std::string result;
    std::size_t end = 0;
    // All matches are found before the first replacement, so inserted text is not searched.
    // Without a match, `end` stays 0 and the whole text is returned.
    for (const Match& match : FindAll(text)) {
        result.append(match.gap).append(replace(match));
        end = match.position + match[0].size();
    }
    return result.append(text.substr(end));
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
    return Replace(text, [&](const Match&) { return std::string(replacement); });
}

}  // namespace engine
