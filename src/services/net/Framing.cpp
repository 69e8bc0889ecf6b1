/*
 * Builds the game server's frames and cuts them out of received bytes. `ToMessage` rewrites one
 * frame into the form that the scripts read, and `CutFrames` applies it along a stream.
 * `TakeFrames` then erases what was consumed, so that an incomplete frame waits for the next call.
 */
#include "services/net/Framing.h"

#include "engine/core/Log.h"
#include "services/net/ByteBuffer.h"

namespace services::framing {

std::int16_t ShortAt(std::string_view bytes, std::size_t offset) {
    return static_cast<std::int16_t>(ByteBuffer(std::string(bytes.substr(offset, 2))).ReadShort());
}

std::string EncodeFrame(std::string_view body, std::int16_t id) {
    // With a header of 6 bytes the longest body is 32767 - 6 = 32761 bytes.
    if (body.size() > INT16_MAX - HeaderSize)
        throw engine::Error("overflow: a body of {} bytes does not fit a frame", body.size());
    ByteBuffer header;
    header.WriteShort(body.size() + HeaderSize);
    header.WriteShort(id);
    header.WriteShort(body.size());
    return header.ToBytes().append(body);
}

std::optional<std::string> ToMessage(std::string_view fromId) {
    // 6 - 2 = 4: seen from the id on, two shorts come before the body.
    constexpr std::size_t BodyOffset = HeaderSize - IdOffset;
    if (fromId.size() < BodyOffset)
        return std::nullopt;
    // Read as unsigned, so 40000 is accepted here, while `CutFrames` sees the same field as -25536
    // and passes the frame over.
    const auto length = static_cast<std::uint16_t>(ShortAt(fromId, BodyLengthOffset - IdOffset));
    if (fromId.size() - BodyOffset < length)
        return std::nullopt;
    ByteBuffer message;
    message.WriteInt(ShortAt(fromId, 0));
    message.WriteBytes(fromId.substr(BodyOffset, length));
    return message.ToBytes();
}

std::vector<std::string> CutFrames(std::string_view stream, std::size_t& consumed) {
    std::vector<std::string> messages;
    consumed = 0;
    // The total length only decides whether to wait; how far to advance follows from the body
    // length.
    for (std::string_view rest = stream; rest.size() >= HeaderSize && std::ssize(rest) >= ShortAt(rest, 0);) {
        const int bodyLength = ShortAt(rest, BodyLengthOffset);
        if (bodyLength < 0) {  // passed over for good, or such headers would fill the stream
            rest.remove_prefix(HeaderSize);
            consumed = stream.size() - rest.size();
            continue;
        }
        if (std::ssize(rest) < HeaderSize + bodyLength)
            break;
        // `ToMessage` has a value here, because the header and the whole body were found present
        // above.
        messages.push_back(*ToMessage(rest.substr(IdOffset)));
        rest.remove_prefix(HeaderSize + bodyLength);
        consumed = stream.size() - rest.size();
    }
    return messages;
}

std::vector<std::string> TakeFrames(std::string& stream) {
    std::size_t consumed = 0;
    std::vector<std::string> messages = CutFrames(stream, consumed);
    stream.erase(0, consumed);
    return messages;
}

}  // namespace services::framing
