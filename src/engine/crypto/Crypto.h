#pragma once

#include <string>
#include <string_view>

/// Digests, ciphers and their text forms, on OpenSSL. Bad keys and malformed input throw.
namespace engine {

/// Digests are 32 or 40 lower-case hexadecimal digits.
std::string Md5(std::string_view bytes);
std::string Md5OfFile(const std::string& path);
std::string Sha1(std::string_view bytes);

std::string ToHex(std::string_view bytes);
std::string ToBase64(std::string_view bytes);
/// White space is ignored.
std::string FromBase64(std::string_view text);

/// With PKCS#7 padding and a key of 16, 24 or 32 bytes: in CBC mode with an `iv` of 16 bytes, in ECB mode without one.
std::string AesEncrypt(std::string_view plain, std::string_view key, std::string_view iv = {});
std::string AesDecrypt(std::string_view sealed, std::string_view key, std::string_view iv = {});

/// RSA with PKCS#1 v1.5 padding, under a big-endian modulus with the exponent 65537, or under a DER public key.
std::string RsaEncryptWithModulus(std::string_view plain, std::string_view modulus);
std::string RsaEncrypt(std::string_view plain, std::string_view publicKey);

/// Fit for keys.
std::string RandomBytes(std::size_t count);

}  // namespace engine
