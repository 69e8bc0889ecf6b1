/*
 * Computes running CRC-32 hash codes and packs or unpacks zlib streams in memory. Compress writes
 * a stream whose first byte Decompress later uses to tell packed data from plain.
 */
#include "framework/formats/Compression.h"

#include <array>

#define ZLIB_CONST
#include <zlib.h>

#include "engine/core/Log.h"

namespace framework {
namespace {

/// The first byte of every stream that `Compress` writes.
constexpr char DeflateMark = 0x78;

const Bytef* BytesOf(std::string_view bytes) {
    return reinterpret_cast<const Bytef*>(bytes.data());
}

}  // namespace

// The CRC's 32 bits are returned as a signed int, so a code may be negative. An empty piece
// returns soFar directly, because zlib answers a null pointer with its initial value and would
// lose the running code.
int HashCode(std::string_view bytes, int soFar) {
    return bytes.empty() ? soFar
                         : static_cast<int>(crc32_z(static_cast<unsigned>(soFar), BytesOf(bytes), bytes.size()));
}

std::string Compress(std::string_view bytes) {
    uLongf length = compressBound(bytes.size());
    std::string packed(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length, BytesOf(bytes), bytes.size(), 9) != Z_OK)
        throw engine::Error("The data cannot be compressed");
    // compress2 has lowered length from the worst case to the bytes really written.
    packed.resize(length);
    return packed;
}

std::optional<std::string> Decompress(std::string_view bytes, std::size_t longest) {
    if (!bytes.starts_with(DeflateMark))
        return std::nullopt;
    z_stream stream{.next_in = BytesOf(bytes), .avail_in = static_cast<uInt>(bytes.size())};
    inflateInit(&stream);
    const engine::ScopeExit end([&stream] { inflateEnd(&stream); });

    std::string plain;
    std::array<char, 1 << 14> piece;
    // Each round yields up to 16384 bytes. A stream that is cut short ends in Z_BUF_ERROR once
    // inflate can make no progress, so it throws rather than loops.
    for (int state = Z_OK; state != Z_STREAM_END;) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_out = piece.size();
        state = inflate(&stream, Z_NO_FLUSH);
        if (state != Z_OK && state != Z_STREAM_END)
            throw engine::Error("The compressed data is damaged");
        // Checked before the piece is appended, so plain never grows beyond longest.
        if (stream.total_out > longest)
            throw engine::Error("The compressed data is longer than announced");
        plain.append(piece.data(), piece.size() - stream.avail_out);
    }
    return plain;
}

}  // namespace framework
