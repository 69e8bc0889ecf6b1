#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace framework {

/// The hash code of lists and resources: their CRC-32. `soFar` is that of the bytes that came before.
int HashCode(std::string_view bytes, int soFar = 0);

std::string Compress(std::string_view bytes);
/// Nothing when the bytes are not compressed at all. Throws when they are damaged or would grow beyond `longest`.
std::optional<std::string> Decompress(std::string_view bytes, std::size_t longest);

}  // namespace framework
