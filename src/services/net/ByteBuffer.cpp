/*
 * Encodes and decodes message bodies over a single string. The mode is fixed at construction until
 * Close, and Put and TakeUpTo check it before they touch the bytes. Numbers are read through Take,
 * which insists on their full size, while the contents of strings and blocks come from TakeUpTo,
 * which settles for what is left.
 */
#include "services/net/ByteBuffer.h"

#include <bit>

#include "engine/core/Log.h"
#include "host/util/Utils.h"

namespace services {

using engine::Error;

ByteBuffer::ByteBuffer(std::optional<std::string> data)
    : _mode(data ? Mode::Reading : Mode::Writing), stream(std::move(data).value_or("")) {}

ByteBuffer::ByteBuffer(std::optional<std::string> data, int index, int count) : ByteBuffer(std::move(data)) {
    if (_mode == Mode::Writing)
        return;
    // The sum is formed in 64 bits because two large ints would overflow. Of 10 bytes, index 4
    // with count 6 just fits, and count 7 throws.
    if (index < 0 || count < 0 || std::int64_t{index} + count > std::ssize(stream))
        throw Error("{} bytes from {} on do not lie inside the {} given", count, index, stream.size());
    stream = stream.substr(index, count);
}

void ByteBuffer::Require(Mode mode) const {
    if (_mode != mode)
        throw Error("the buffer is {}", _mode == Mode::Closed    ? "closed"
                                        : _mode == Mode::Reading ? "for reading"
                                                                 : "for writing");
}

void ByteBuffer::Put(std::uint64_t bits, int size) {
    Require(Mode::Writing);
    // The lowest byte goes first, so 0x1234 in two bytes is appended as 34 12. Bits above the size
    // are cut off, which is why a sign-extended WriteInt(-1) gives just four FF bytes.
    for (int i = 0; i < size; ++i)
        stream += static_cast<char>(bits >> 8 * i);
}

std::string_view ByteBuffer::TakeUpTo(std::size_t count) {
    Require(Mode::Reading);
    // The position moves only by the bytes obtained, so it never passes the end, and substr there
    // gives an empty view instead of throwing.
    const std::string_view bytes = std::string_view(stream).substr(_position, count);
    _position += bytes.size();
    return bytes;
}

std::uint64_t ByteBuffer::Take(int size) {
    const std::string_view bytes = TakeUpTo(size);
    if (std::ssize(bytes) < size)
        throw Error("the end of the data has been reached");
    std::uint64_t bits = 0;
    for (int i = 0; i < size; ++i)
        bits |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << 8 * i;
    return bits;
}

void ByteBuffer::WriteFloat(float value) {
    // Put starts with the lowest byte, so swapping first sends the highest one ahead: 1.0f,
    // 0x3F800000, goes out as 3F 80 00 00.
    Put(__builtin_bswap32(std::bit_cast<std::uint32_t>(value)), 4);
}

void ByteBuffer::WriteDouble(double value) {
    Put(__builtin_bswap64(std::bit_cast<std::uint64_t>(value)), 8);
}

void ByteBuffer::WriteString(std::string_view text) {
    if (text.size() > UINT16_MAX)
        throw Error("a string of {} bytes is too long", text.size());
    Put(text.size(), 2);
    stream += text;
}

void ByteBuffer::WriteBytes(std::string_view bytes) {
    Put(bytes.size(), 4);
    stream += bytes;
}

std::string ByteBuffer::ToBytes() const {
    // Called for its check alone: it throws unless the buffer is for writing.
    Flush();
    return stream;
}

float ByteBuffer::ReadFloat() {
    return std::bit_cast<float>(__builtin_bswap32(static_cast<std::uint32_t>(Take(4))));
}

double ByteBuffer::ReadDouble() {
    return std::bit_cast<double>(__builtin_bswap64(Take(8)));
}

std::string ByteBuffer::ReadString() {
    return host::Utils::ByteToString(TakeUpTo(ReadShort()));
}

std::string ByteBuffer::ReadBytes() {
    const std::int32_t count = ReadInt();
    if (count < 0)
        throw Error("a block cannot have {} bytes", count);
    return std::string(TakeUpTo(count));
}

void ByteBuffer::Close() {
    if (std::exchange(_mode, Mode::Closed) == Mode::Closed)
        throw Error("the buffer is closed");
    stream = {};
}

}  // namespace services
