/*
 * Encrypts text with AES into Base64 and back, and XORs the beginning of a byte string with a
 * repeating key. The decrypting functions each take off one layer and pass the rest on: hex, then
 * Base64, then AES. Every AES path pads its key the same way and reads EncryptionIV from the
 * settings, so both directions need the same settings.
 */
#include "framework/formats/Encryption.h"

#include "engine/core/Engine.h"
#include "engine/core/Strings.h"
#include "engine/crypto/Crypto.h"

namespace framework::Encryption {
namespace {

using namespace engine;

std::string RequiredSetting(std::string_view name) {
    std::string value = The<Environment>().settings[name].ToText();
    if (value.empty())
        throw Error("The setting {} is empty", name);
    return value;
}

}  // namespace

// Four bytes, lowest first: 258 gives 2, 1, 0, 0.
std::string KeyOf(int number) {
    std::string key;
    for (int shift = 0; shift < 32; shift += 8)
        key += static_cast<char>(number >> shift);
    return key;
}

// Works in place, and a second call with the same key restores the bytes. All checks come before
// the first change, and an empty key must be refused because the index is taken modulo its size.
void GetQuickSelfXorBytes(std::string& bytes, std::optional<std::string_view> key) {
    if (!key)
        throw Error("Code is invalid.");
    if (key->empty())
        throw Error("Code length is invalid.");
    if (bytes.size() < ScrambledLength)
        throw Error("Start index or length is invalid.");
    for (std::size_t i = 0; i < ScrambledLength; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ (*key)[i % key->size()]);
}

// Returns the scrambled beginning alone, without the bytes after it. substr shortens quietly, so
// input that is too short is refused by the length check in GetQuickSelfXorBytes.
std::string GetQuickXorBytes(std::string_view bytes, std::optional<std::string_view> key) {
    std::string beginning(bytes.substr(0, ScrambledLength));
    GetQuickSelfXorBytes(beginning, key);
    return beginning;
}

std::string Encrypt(std::string_view text) {
    return AESEncrypt(text, RequiredSetting("EncryptionKey"));
}

std::string Decrypt(std::string_view base64) {
    return AESDecryp(base64, RequiredSetting("EncryptionKey"));
}

std::string AESEncrypt(std::string_view text, std::string_view key) {
    return ToBase64(AesEncrypt(text, ConvertToByteAndAppend0(key), RequiredSetting("EncryptionIV")));
}

std::string AESDecryp(std::string_view base64, std::string_view key) {
    return decrypt(FromBase64(base64), key);
}

std::string AESDecryp2(std::string_view hex) {
    return QuorvilDecrypto(hex, RequiredSetting("EncryptionKey"));
}

// The hex digits spell out Base64 text, not the sealed bytes themselves.
std::string QuorvilDecrypto(std::string_view hex, std::string_view key) {
    return AESDecryp(ParseHexStr2Str(hex), key);
}

std::string ParseHexStr2Str(std::string_view hex) {
    std::string bytes;
    for (; !hex.empty(); hex.remove_prefix(2)) {
        // An odd digit left at the end counts as an error, which also keeps remove_prefix(2)
        // within the text.
        const auto byte = hex.size() < 2 ? std::nullopt : ParseNumber<unsigned char>(hex.substr(0, 2), 16);
        if (!byte)
            throw Error("The text is not hexadecimal");
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

std::string decrypt(std::string_view sealed, std::string_view key) {
    return AesDecrypt(sealed, ConvertToByteAndAppend0(key), RequiredSetting("EncryptionIV"));
}

std::string ConvertToByteAndAppend0(std::string_view key) {
    std::string filled(key);
    // Zero bytes fill the key up to a multiple of 8, and to 16 at least: 5 bytes become 16, and 20
    // become 24.
    filled.resize(std::max<std::size_t>(16, (key.size() + 7) / 8 * 8));
    return filled;
}

}  // namespace framework::Encryption
