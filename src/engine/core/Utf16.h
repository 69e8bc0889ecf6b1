#pragma once

#include <string>
#include <string_view>

/// For the few rules that count or change UTF-16 code units. A lone surrogate travels through UTF-8 as the three bytes
/// of its number, so that every sequence of units comes back as it was.
namespace engine {

std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);

}  // namespace engine
