/*
 * Hashing failures reach the caller as engine::Error with the cause in the text, and bytes become
 * valid UTF-8 by a round trip through UTF-32.
 */
#include "host/util/Utils.h"

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/crypto/Crypto.h"

namespace host {

std::string Utils::md5file(const std::string& path) {
    try {
        return engine::Md5OfFile(path);
    } catch (const std::exception& error) {
        throw engine::Error("md5file() fail, error:{}", error.what());
    }
}

std::string Utils::ByteToString(std::string_view bytes) {
    return engine::ToUtf8(engine::ToUtf32(bytes));
}

}  // namespace host
