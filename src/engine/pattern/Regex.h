#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A regular expression over UTF-8, in which `\w`, `\d` and `\s` know all scripts. Invalid bytes match nothing.
class Regex {
public:
    enum class Dot { StopsAtLineBreak, MatchesLineBreak };

    /// Views into the text that was searched.
    struct Match {
        std::string_view gap;                  ///< from the end of the match before
        std::size_t position = 0;              ///< in bytes
        std::vector<std::string_view> groups;  ///< the whole match first; empty for a group that took no part

        std::string_view operator[](std::size_t group) const { return groups.at(group); }
    };

    /// Throws for a malformed pattern.
    explicit Regex(std::string_view pattern, Dot dot = Dot::StopsAtLineBreak);

    /// From left to right, without empty matches.
    std::vector<Match> FindAll(std::string_view text) const;
    /// A match that begins exactly at `position`. Its gap is empty.
    std::optional<Match> MatchAt(std::string_view text, std::size_t position) const;
    /// Puts what `replace` returns in the place of each match.
    std::string Replace(std::string_view text, const std::function<std::string(const Match&)>& replace) const;
    /// The replacement is taken as it is.
    std::string Replace(std::string_view text, std::string_view replacement) const;

private:
    std::shared_ptr<void> _code;
};

}  // namespace engine
