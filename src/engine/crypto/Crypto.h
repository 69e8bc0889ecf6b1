#pragma once

#include <memory>
#include <string>
#include <string_view>

/// Digests, ciphers and their text forms, on OpenSSL. Bad keys and malformed input throw.
namespace engine {

/// Digests are 32 or 40 lower-case hexadecimal digits.
std::string Md5(std::string_view bytes);
std::string Md5OfFile(const std::string& path);
std::string Sha1(std::string_view bytes);
/// 64 lower-case hexadecimal digits.
std::string Sha256(std::string_view bytes);

/// A SHA-256 digest of bytes that arrive piece by piece.
class Sha256Hasher {
public:
    Sha256Hasher();
    ~Sha256Hasher();
    Sha256Hasher(const Sha256Hasher&) = delete;
    Sha256Hasher& operator=(const Sha256Hasher&) = delete;

    void Add(std::string_view bytes);
    /// 64 lower-case hexadecimal digits. The hasher then starts anew.
    std::string Finish();

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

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

/// Ed25519: a private key in PEM, as `openssl genpkey -algorithm ed25519` writes it, signs; the 32 bytes of its
/// public key verify. The signature has 64 bytes.
std::string SignEd25519(std::string_view message, std::string_view privateKeyPem);
std::string PublicKeyOfEd25519(std::string_view privateKeyPem);
/// False for a wrong signature and for a malformed key or signature alike.
bool VerifyEd25519(std::string_view message, std::string_view signature, std::string_view publicKey);

/// Fit for keys.
std::string RandomBytes(std::size_t count);

}  // namespace engine
