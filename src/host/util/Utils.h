#pragma once

#include <string>
#include <string_view>

namespace host {

/// File digests, and the step between bytes and text.
struct Utils {
    static std::string md5file(const std::string& path);
    static std::string StringToByteArray(std::string_view text) { return std::string(text); }
    /// What is not UTF-8 becomes U+FFFD.
    static std::string ByteToString(std::string_view bytes);
};

using StringUtils = Utils;

}  // namespace host
