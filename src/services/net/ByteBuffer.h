#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace services {

/// The body of a game-server message, being either written or read. Integers are little-endian and floating-point
/// numbers big-endian. Using it in the other mode, after `Close`, or past its end throws.
class ByteBuffer final : public engine::Shared {
public:
    /// Reads `data`; without any, writes.
    explicit ByteBuffer(std::optional<std::string> data = std::nullopt);
    ByteBuffer(std::optional<std::string> data, int index, int count);

    void WriteByte(std::uint8_t value) { Put(value, 1); }
    void WriteShort(std::uint16_t value) { Put(value, 2); }
    void WriteInt(std::int32_t value) { Put(value, 4); }
    void WriteLong(std::int64_t value) { Put(value, 8); }
    void WriteFloat(float value);
    void WriteDouble(double value);
    /// With a 16-bit count; a longer text throws and writes nothing.
    void WriteString(std::string_view text);
    /// With a 32-bit count.
    void WriteBytes(std::string_view bytes);
    void WriteBuffer(std::string_view bytes) { WriteBytes(bytes); }
    void Flush() const { Require(Mode::Writing); }
    std::string ToBytes() const;

    std::uint8_t ReadByte() { return static_cast<std::uint8_t>(Take(1)); }
    std::uint16_t ReadShort() { return static_cast<std::uint16_t>(Take(2)); }
    std::int32_t ReadInt() { return static_cast<std::int32_t>(Take(4)); }
    std::int64_t ReadLong() { return static_cast<std::int64_t>(Take(8)); }
    float ReadFloat();
    double ReadDouble();
    /// These three give the bytes that are left when more are announced.
    std::string ReadString();
    std::string ReadBytes();
    std::string ReadBuffer() { return ReadBytes(); }

    void Close();

private:
    enum class Mode { Writing, Reading, Closed };

    void Require(Mode mode) const;
    void Put(std::uint64_t bits, int size);
    std::uint64_t Take(int size);
    std::string_view TakeUpTo(std::size_t count);

    Mode _mode;
    std::string stream;
    std::size_t _position = 0;
};

}  // namespace services
