#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The game server's framing, the same over a websocket and over TCP. All numbers are little-endian.
///
///     frame:   total length (16), message id (16), body length (16), body
///     message: message id (32), body length (32), body; this is what the scripts read
namespace services::framing {

inline constexpr int HeaderSize = 6;
inline constexpr int IdOffset = 2;
inline constexpr int BodyLengthOffset = 4;

/// Throws when the total length does not fit its signed field.
std::string EncodeFrame(std::string_view body, std::int16_t id);
/// The message of a frame given from its id on; nothing when that is too short for its header or body.
std::optional<std::string> ToMessage(std::string_view fromId);
std::int16_t ShortAt(std::string_view bytes, std::size_t offset);
/// The complete frames at the front of a stream, as messages; `consumed` is then where the next frame begins. A
/// frame whose body length is negative is passed over.
std::vector<std::string> CutFrames(std::string_view stream, std::size_t& consumed);
/// Takes the complete frames off the front of a stream, as messages, and leaves the beginning of the next.
std::vector<std::string> TakeFrames(std::string& stream);

}  // namespace services::framing
