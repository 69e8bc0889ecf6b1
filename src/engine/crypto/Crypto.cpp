/*
 * Wraps OpenSSL's digests, ciphers, RSA, Ed25519 and Base64 in functions that take and return
 * strings of bytes. OpenSSL objects are held by `Own` so that an exception releases them, and
 * failures go through `Check`, which throws. `VerifyEd25519` is the exception: it answers false.
 * The digest functions share the `Digest` class, and both RSA functions build a key in their own
 * way and hand it to `Rsa`.
 */
#include "engine/crypto/Crypto.h"

#include <algorithm>
#include <memory>

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Ties an OpenSSL object to the function that frees it. A null object is allowed, and its release
// function is then not called.
template <class T>
std::unique_ptr<T, void (*)(T*)> Own(T* object, void (*release)(T*)) {
    return {object, release};
}

const unsigned char* In(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* Out(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

// Many OpenSSL functions take lengths as `int`. The limit of 2^30 bytes keeps the conversion exact
// and leaves room for the block that a cipher adds.
int Length(std::string_view bytes) {
    if (bytes.size() > 1 << 30)
        throw Error("The data is too long");
    return static_cast<int>(bytes.size());
}

void Check(bool succeeded, const char* problem) {
    if (succeeded)
        return;
    ERR_clear_error();  // or the next TLS handshake of this thread would find it
    throw Error(problem);
}

// One run of a digest: `Add` any number of times, then `Finish` once. `Add` returns the digest
// itself so that the calls can be chained.
class Digest {
public:
    explicit Digest(const EVP_MD* kind) { Check(EVP_DigestInit(_context.get(), kind), "The digest is not available"); }

    Digest& Add(std::string_view bytes) {
        EVP_DigestUpdate(_context.get(), bytes.data(), bytes.size());
        return *this;
    }

    std::string Finish() {
        std::string digest(EVP_MD_CTX_get_size(_context.get()), '\0');
        EVP_DigestFinal(_context.get(), Out(digest), nullptr);
        return ToHex(digest);
    }

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> _context = Own(EVP_MD_CTX_new(), EVP_MD_CTX_free);
};

std::string Aes(std::string_view input, std::string_view key, std::string_view iv, bool encrypt) {
    constexpr std::size_t Block = 16;
    // The cipher is looked up by name: a key of 16 bytes with a vector gives "aes-128-cbc", one of
    // 32 without gives "aes-256-ecb". A key of 20 bytes asks for "aes-160", which does not exist,
    // and the null result fails the check below.
    const EVP_CIPHER* cipher =
        EVP_get_cipherbyname(fmt::format("aes-{}-{}", key.size() * 8, iv.empty() ? "ecb" : "cbc").c_str());
    Check(cipher && (iv.empty() || iv.size() == Block), "An AES key has 16, 24 or 32 bytes, and its vector 16");

    const auto context = Own(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so 16 bytes of input become 32. Decryption needs no more room
    // than that.
    std::string output(input.size() + Block, '\0');
    int most = 0;
    int rest = 0;
    // The order matters: the last call writes the final block behind the `most` bytes of the one
    // before. When decrypting it also checks the padding, and it fails if the input is not a whole
    // number of blocks.
    Check(EVP_CipherInit(context.get(), cipher, In(key), In(iv), encrypt) &&
              EVP_CipherUpdate(context.get(), Out(output), &most, In(input), Length(input)) &&
              EVP_CipherFinal(context.get(), Out(output) + most, &rest),
          "The data was not encrypted with this key");
    output.resize(most + rest);
    return output;
}

/// Takes the key over.
std::string Rsa(std::string_view plain, EVP_PKEY* ownedKey) {
    const auto key = Own(ownedKey, EVP_PKEY_free);
    // Callers pass null when they could not build a key, and it is caught here. The padding takes
    // at least 11 bytes: a key of 2048 bits has 256 bytes and so seals at most 245.
    Check(key && EVP_PKEY_get_size(key.get()) > RSA_PKCS1_PADDING_SIZE, "The RSA key is malformed");
    const auto context = Own(EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
    std::string sealed(EVP_PKEY_get_size(key.get()), '\0');
    // Goes in as the room in `sealed` and comes back as the number of bytes written.
    std::size_t length = sealed.size();
    Check(EVP_PKEY_encrypt_init(context.get()) > 0 &&
              EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) > 0 &&
              EVP_PKEY_encrypt(context.get(), Out(sealed), &length, In(plain), plain.size()) > 0,
          "The RSA key is malformed, or too short for the data");
    sealed.resize(length);
    return sealed;
}

// Feeds the digest piece by piece, so the file's contents need not be joined in one string.
std::string DigestOfFile(const EVP_MD* type, const std::string& path) {
    ReadableFile file(path);
    Digest digest(type);
    file.ReadPieces([&](std::string_view piece) {
        digest.Add(piece);
        return true;
    });
    return digest.Finish();
}

/// Throws unless the PEM holds an Ed25519 private key.
std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> ReadEd25519PrivateKey(std::string_view pem) {
    // The BIO reads straight from `pem` without a copy, so the text has to outlive it.
    const auto source = Own(BIO_new_mem_buf(pem.data(), Length(pem)), BIO_free_all);
    auto key = Own(PEM_read_bio_PrivateKey(source.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    // A PEM may hold a key of another type, such as RSA, which would parse without an error.
    Check(key && EVP_PKEY_is_a(key.get(), "ED25519"), "The signing key is no Ed25519 private key in PEM");
    return key;
}

}  // namespace

std::string Md5(std::string_view bytes) {
    return Digest(EVP_md5()).Add(bytes).Finish();
}

std::string Md5OfFile(const std::string& path) {
    return DigestOfFile(EVP_md5(), path);
}

std::string Sha1(std::string_view bytes) {
    return Digest(EVP_sha1()).Add(bytes).Finish();
}

std::string Sha256(std::string_view bytes) {
    return Digest(EVP_sha256()).Add(bytes).Finish();
}

// Defined here so that the header needs neither `Digest` nor OpenSSL.
struct Sha256Hasher::Context {
    Digest digest{EVP_sha256()};
};

Sha256Hasher::Sha256Hasher() : _context(std::make_unique<Context>()) {}

// The destructor has to stand where `Context` is complete, or the `unique_ptr` could not delete
// it.
Sha256Hasher::~Sha256Hasher() = default;

void Sha256Hasher::Add(std::string_view bytes) {
    _context->digest.Add(bytes);
}

std::string Sha256Hasher::Finish() {
    // The new context takes its place before the old one is finished. The old one lives as a
    // temporary until its digest has been returned.
    return std::exchange(_context, std::make_unique<Context>())->digest.Finish();
}

std::string ToHex(std::string_view bytes) {
    std::string text;
    // The byte must be unsigned: a negative `char` would give a negative index after the shift.
    // 0xAF gives "af".
    for (const unsigned char byte : bytes)
        text += {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]};
    return text;
}

std::string ToBase64(std::string_view bytes) {
    // Each started group of 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8. OpenSSL
    // also writes a closing zero, which falls on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(Out(text), In(bytes), Length(bytes));
    return text;
}

std::string FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // Counts from the first '=' to the end. Without one, `find` gives `npos`, which `min` turns
    // into the size, and the padding is 0.
    const std::size_t padding = digits.size() - std::min(digits.find('='), digits.size());
    std::string bytes(digits.size() / 4 * 3, '\0');
    // "TQ=A" has two characters from its first '=' on, but is refused because it does not end in
    // one. The decoder counts padding as zero bytes, so "TQ==" yields 3 bytes, and the resize
    // below leaves 1.
    Check(digits.size() % 4 == 0 && padding <= 2 && (padding == 0 || digits.back() == '=') &&
              EVP_DecodeBlock(Out(bytes), In(digits), Length(digits)) == Length(bytes),
          "The text is not Base64");
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string AesEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    return Aes(plain, key, iv, true);
}

std::string AesDecrypt(std::string_view sealed, std::string_view key, std::string_view iv) {
    return Aes(sealed, key, iv, false);
}

std::string RsaEncryptWithModulus(std::string_view plain, std::string_view modulus) {
    // The builder keeps only a pointer to this number until `OSSL_PARAM_BLD_to_param` runs, so it
    // must live at least that long.
    const auto number = Own(BN_bin2bn(In(modulus), Length(modulus), nullptr), BN_free);
    const auto builder = Own(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, number.get());
    OSSL_PARAM_BLD_push_uint(builder.get(), OSSL_PKEY_PARAM_RSA_E, RSA_F4);
    const auto parameters = Own(OSSL_PARAM_BLD_to_param(builder.get()), OSSL_PARAM_free);
    const auto context = Own(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
    // Stays null when a step below fails, and `Rsa` then throws.
    EVP_PKEY* key = nullptr;
    if (parameters && EVP_PKEY_fromdata_init(context.get()) > 0)
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, parameters.get());
    return Rsa(plain, key);
}

std::string RsaEncrypt(std::string_view plain, std::string_view publicKey) {
    // `d2i_PUBKEY` moves the pointer it is given past what it has read, hence the local copy. It
    // returns null for malformed input, which `Rsa` rejects.
    const unsigned char* der = In(publicKey);
    return Rsa(plain, d2i_PUBKEY(nullptr, &der, Length(publicKey)));
}

std::string SignEd25519(std::string_view message, std::string_view privateKeyPem) {
    const auto key = ReadEd25519PrivateKey(privateKeyPem);
    const auto context = Own(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::string signature(64, '\0');
    std::size_t length = signature.size();
    // No digest is named because Ed25519 does its own hashing. It also needs the whole message in
    // one call, so there is no signing piece by piece.
    Check(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
              EVP_DigestSign(context.get(), Out(signature), &length, In(message), message.size()) == 1,
          "The message cannot be signed");
    signature.resize(length);
    return signature;
}

std::string PublicKeyOfEd25519(std::string_view privateKeyPem) {
    const auto key = ReadEd25519PrivateKey(privateKeyPem);
    std::string publicKey(32, '\0');
    std::size_t length = publicKey.size();
    // The raw form is the bare 32 bytes, without PEM or DER around them, as `VerifyEd25519` takes
    // them.
    Check(EVP_PKEY_get_raw_public_key(key.get(), Out(publicKey), &length) == 1 && length == publicKey.size(),
          "The signing key has no public key");
    return publicKey;
}

bool VerifyEd25519(std::string_view message, std::string_view signature, std::string_view publicKey) {
    constexpr std::size_t KeyLength = 32;
    constexpr std::size_t SignatureLength = 64;
    if (publicKey.size() != KeyLength || signature.size() != SignatureLength)
        return false;
    const auto key =
        Own(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, In(publicKey), publicKey.size()), EVP_PKEY_free);
    // `Check` is not used from here on, since a bad key or signature has to answer false and not
    // throw.
    const auto context = Own(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const bool verified =
        key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestVerify(context.get(), In(signature), signature.size(), In(message), message.size()) == 1;
    // A failed verification leaves errors in this thread's queue, which `Check` would otherwise
    // have cleared.
    ERR_clear_error();
    return verified;
}

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    // Throws on failure, so that the zeros with which the string was filled are not returned as
    // random bytes.
    Check(RAND_bytes(Out(bytes), Length(bytes)) == 1, "There is no source of randomness");
    return bytes;
}

}  // namespace engine
