#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The scramble at the beginning of a bundle, which keeps casual tools out and no more, and text encryption.
namespace framework::Encryption {

inline constexpr std::size_t ScrambledLength = 64;

/// The build number, which keys the start-up bundles.
constexpr int GetDefaultHashCode() {
    return 731'504'219;
}

/// The four bytes of a number, least significant first.
std::string KeyOf(int number);
/// Scrambles or unscrambles the beginning in place. Throws when there is no key, or too little data.
void GetQuickSelfXorBytes(std::string& bytes, std::optional<std::string_view> key);
/// A scrambled copy of the beginning.
std::string GetQuickXorBytes(std::string_view bytes, std::optional<std::string_view> key);

/// Text to Base64 and back, under the settings `EncryptionKey` and `EncryptionIV`.
std::string Encrypt(std::string_view text);
std::string Decrypt(std::string_view base64);
/// The same under the caller's key.
std::string AESEncrypt(std::string_view text, std::string_view key);
std::string AESDecryp(std::string_view base64, std::string_view key);
/// For Base64 that has been written out in hexadecimal, under the setting's key.
std::string AESDecryp2(std::string_view hex);
std::string QuorvilDecrypto(std::string_view hex, std::string_view key);
std::string ParseHexStr2Str(std::string_view hex);
std::string decrypt(std::string_view sealed, std::string_view key);
/// Fills a key with zero bytes up to the next length that AES takes.
std::string ConvertToByteAndAppend0(std::string_view key);

}  // namespace framework::Encryption
