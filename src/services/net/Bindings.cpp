/*
 * Registers ByteBuffer and CNetManager with Lua, so that scripts can build and read message bodies
 * and drive the connection. The string beside each method is the name it is registered under, so
 * changing one breaks the scripts that use it, while a C++ member can be renamed freely if its
 * string stays.
 */
#include "binding/Class.h"
#include "services/Module.h"
#include "services/net/CNetManager.h"

namespace services {

void BindNet(binding::LuaState& lua) {
    using binding::Class;

    // The optional string picks the mode: a script that passes none gets a buffer for writing, and
    // one that passes data gets a buffer for reading. The two integers choose a part of that data
    // and are ignored when there is none.
    Class<ByteBuffer>(lua, "ByteBuffer")
        .Constructor<std::optional<std::string>>()
        .Constructor<std::optional<std::string>, int, int>()
        .Method<&ByteBuffer::WriteByte>("WriteByte")
        .Method<&ByteBuffer::WriteShort>("WriteShort")
        .Method<&ByteBuffer::WriteInt>("WriteInt")
        .Method<&ByteBuffer::WriteLong>("WriteLong")
        .Method<&ByteBuffer::WriteFloat>("WriteFloat")
        .Method<&ByteBuffer::WriteDouble>("WriteDouble")
        .Method<&ByteBuffer::WriteString>("WriteString")
        .Method<&ByteBuffer::WriteBytes>("WriteBytes")
        .Method<&ByteBuffer::WriteBuffer>("WriteBuffer")
        .Method<&ByteBuffer::Flush>("Flush")
        .Method<&ByteBuffer::ToBytes>("ToBytes")
        .Method<&ByteBuffer::ReadByte>("ReadByte")
        .Method<&ByteBuffer::ReadShort>("ReadShort")
        .Method<&ByteBuffer::ReadInt>("ReadInt")
        .Method<&ByteBuffer::ReadLong>("ReadLong")
        .Method<&ByteBuffer::ReadFloat>("ReadFloat")
        .Method<&ByteBuffer::ReadDouble>("ReadDouble")
        .Method<&ByteBuffer::ReadString>("ReadString")
        .Method<&ByteBuffer::ReadBytes>("ReadBytes")
        .Method<&ByteBuffer::ReadBuffer>("ReadBuffer")
        .Method<&ByteBuffer::Close>("Close");

    // Takes no constructor arguments; the callbacks are supplied afterwards through the four
    // setters.
    Class<CNetManager>(lua, "CNetManager")
        .Constructor<>()
        .Method<&CNetManager::ConnectServer>("ConnectServer")
        .Method<&CNetManager::Send>("Send")
        .Method<&CNetManager::IsConnect>("IsConnect")
        .Method<&CNetManager::Destroy>("Destroy")
        .Method<&CNetManager::Run>("Run")
        .Method<&CNetManager::SetOnConnectCallback>("SetOnConnectCallback")
        .Method<&CNetManager::SetServerMessageCallback>("SetServerMessageCallback")
        .Method<&CNetManager::SetCloseConnectCallback>("SetCloseConnectCallback")
        .Method<&CNetManager::SetErrorConnectCallback>("SetErrorConnectCallback");
}

}  // namespace services
