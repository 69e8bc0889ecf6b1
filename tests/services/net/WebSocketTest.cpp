/*
 * Drives `CNetManager` and `ByteBuffer` from Lua, against a Python game server that runs as a
 * child process. The fixture makes one `net` whose callbacks add lines to the Lua table `heard`. A
 * test starts the server with `Serve`, which learns the port that `Connect` needs, and then reads
 * the callbacks with `Hear`, which also empties the table. One test goes below the Lua binding and
 * uses a `WebSocket` directly, to shorten its time limit.
 */
#include "binding/Protobuf.h"
#include "engine/core/Files.h"
#include "engine/core/Process.h"
#include "engine/net/Web.h"
#include "engine/sockets/WebSocket.h"
#include "services/Module.h"
#include "support/ChildProcess.h"
#include "support/Scripts.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;
using testing::StartsWith;

class GameServer : public World {
protected:
    GameServer() {
        services::BindNet(*lua);
        binding::OpenProtobuf(*lua);
        // The last payload stays in the global `body`, so that a test can decode it after `Hear`
        // has returned. A buffer too short for `ReadInt` makes `pcall` fail and is noted as
        // "empty". The brackets around `gsub` in `hex` drop its second result, the number of
        // replacements.
        lua->DoString(R"(
            function hex(bytes) return (bytes:gsub(".", function(c) return ("%02X"):format(c:byte()) end)) end
            heard = {}
            local function note(text) heard[#heard + 1] = text end
            net = CNetManager.New()
            net:SetOnConnectCallback(function(code) note("open " .. code) end)
            net:SetCloseConnectCallback(note)
            net:SetErrorConnectCallback(note)
            net:SetServerMessageCallback(function(buffer)
                local ok, id = pcall(buffer.ReadInt, buffer)
                body = ok and buffer:ReadBuffer()
                note(ok and id .. " " .. hex(body) or "empty")
            end))");
    }

    // Anything in `security` follows the script as its arguments. The first line that the server
    // prints is its port, so this returns once the port is known.
    void Serve(std::vector<std::string> security = {}) {
        security.insert(security.begin(), {"/usr/bin/python3", SourceFile("tests/services/net/game_server.py")});
        port = server.emplace(security).ReadLine();
    }

    // `ConnectServer` is expected to return false even where the connection opens later: success
    // and failure are heard through the callbacks.
    void Connect(const std::string& path, const std::string& address = "ws://127.0.0.1:") {
        EXPECT_EQ(Evaluate(*lua, fmt::format("return net:ConnectServer('{}', '{}{}')", address, port, path)), "false");
    }

    /// Waits for that many callbacks, and a little longer for any that should not come.
    std::string Hear(int count) {
        EXPECT_TRUE(RunUntil([&] { return lua->DoString("return #heard")[0].AsInteger() >= count; }));
        // The predicate turns true on its 51st call, which gives a surplus callback time to arrive
        // and spoil the comparison. Without this, a second report of one failure would slip into
        // the next `Hear`.
        std::ignore = RunUntil([frames = 0]() mutable { return ++frames > 50; });
        return Evaluate(*lua, "local all = table.concat(heard, '|') heard = {} return all");
    }

    std::shared_ptr<binding::LuaState> lua = binding::LuaState::Create();
    std::optional<ChildProcess> server;
    std::string port;
};

TEST_F(GameServer, ABufferHasTheServersLayout) {
    EXPECT_EQ(Evaluate(*lua, R"(
        local b = ByteBuffer.New()
        b:WriteByte(255) b:WriteShort(258) b:WriteInt(-2) b:WriteLong(0x0102030405060708LL)
        b:WriteFloat(1) b:WriteDouble(1) b:WriteString("ab\255") b:WriteBytes("\7")
        assert(not pcall(b.WriteString, b, ("x"):rep(65536)))
        local r = ByteBuffer.New("??" .. b:ToBytes(), 2, #b:ToBytes())
        return hex(b:ToBytes()), r:ReadByte(), r:ReadShort(), r:ReadInt(), r:ReadLong(), r:ReadFloat(), r:ReadDouble(),
            r:ReadString(), hex(r:ReadBytes()), hex(ByteBuffer.New("\255\255\255\127\10"):ReadBytes()))"),
              "FF0201FEFFFFFF08070605040302013F8000003FF000000000000003006162FF0100000007 "
              "255 258 -2 72623859790382856 1 1 ab\uFFFD 07 0A");

    // `New` without data gives a buffer for writing, and with data one for reading. Offset 2 and
    // count 2 would end at 4, beyond the three bytes of 'abc'. Four bytes of 255 read as the
    // length -1. The last case sends on a `net` that has not been connected.
    const std::pair<const char*, const char*> mistakes[] = {
        {"ByteBuffer.New('a', 0)", "invalid arguments to ctor method: ByteBuffer.New"},
        {"ByteBuffer.New('abc', 2, 2)", "do not lie inside"},
        {"ByteBuffer.New():ReadByte()", "for writing"},
        {"ByteBuffer.New(''):Flush()", "for reading"},
        {"ByteBuffer.New('abc'):ReadInt()", "end of the data"},
        {"ByteBuffer.New(('\\255'):rep(4)):ReadBytes()", "-1 bytes"},
        {"local b = ByteBuffer.New() b:Close() b:Close()", "closed"},
        {"local b = ByteBuffer.New() b:WriteBytes('') net:Send(b, 1)", "ClientWebSocket is missing"},
    };
    for (const auto& [code, message] : mistakes)
        EXPECT_THAT([&] { lua->DoString(code); }, FailsWith(message)) << code;
}

TEST_F(GameServer, ScriptsExchangeProtocolBuffers) {
    ReplaceFile(scratch / "game.proto", R"(syntax = "proto3"; package game;
        enum Rank { NONE = 0; CHEF = 1; }
        message Item { sint32 id = 1; }
        message Login { string name = 1; int64 id = 2; Rank rank = 3; repeated Item items = 4;
                        map<string, double> scores = 5; bool vip = 6; Item absent = 7; })");
    ASSERT_EQ(RunProcess({"protoc", "-I", scratch.Path(), "-o", scratch / "game.pb", "game.proto"}).exitCode, 0);
    // The compiled schema is handed over as a value, since its bytes could not stand in Lua source
    // without escapes.
    binding::LuaFunction(lua->Global("package.loaded.pb.load")).Call({ReadFile(scratch / "game.pb")});
    Serve();
    Connect("/echo");
    ASSERT_EQ(Hear(1), "open 0");

    // The id is 2^53 + 1, which a double cannot hold, so it survives only if it stays a 64-bit
    // integer all the way. The 99 after the message must not turn up in the body that is decoded
    // below.
    lua->DoString(R"(
        pb = require("pb")
        local b = ByteBuffer.New()
        b:WriteBuffer(pb.encode("game.Login", {name = "厨", id = 9007199254740993LL, rank = "CHEF",
                                               items = {{id = -3}}, scores = {a = 0.5}}))
        b:WriteInt(99)
        net:Send(b, 1001))");
    // 0A is the tag of field 1 with a length, and 03 is the length of the name, one character of
    // three UTF-8 bytes.
    EXPECT_THAT(Hear(1), StartsWith("1001 0A03"));
    EXPECT_EQ(
        Evaluate(*lua, "return pb.decode('game.Login', body)"),
        R"({"id":9007199254740993,"items":[{"id":-3}],"name":"厨","rank":"CHEF","scores":{"a":0.5},"vip":false})");
    // `protoc` decodes the same bytes, so that an error made alike in `pb.encode` and `pb.decode`
    // cannot hide.
    ReplaceFile(scratch / "body", lua->Global("body").AsString());
    EXPECT_THAT(
        RunProcess({"sh", "-c", "cd \"$0\" && protoc --decode=game.Login game.proto <body", scratch.Path()}).output,
        testing::HasSubstr("id: 9007199254740993\nrank: CHEF\nitems {\n  id: -3\n}"));

    // A rank that is newer than this side's schema comes as its number, and goes back as it came.
    EXPECT_EQ(Evaluate(*lua, R"(local login = pb.decode("game.Login", "\24\9")
                                return login.rank, pb.encode("game.Login", login) == "\24\9")"),
              "9 true");

    EXPECT_THAT([&] { lua->DoString("pb.encode('game.Login', {items = {{id = 'x'}}})"); }, FailsWith("game.Item.id"));
    EXPECT_THAT([&] { lua->DoString("pb.encode('game.Login', {rank = 'COOK'})"); }, FailsWith("game.Rank has no"));
    // The bytes 10 and 9 announce a name of nine bytes, and none follow.
    EXPECT_THAT([&] { lua->DoString("pb.decode('game.Login', '\\10\\9')"); }, FailsWith("no game.Login"));
    // With its four-byte length the buffer holds 32766 bytes, and `Send` refuses them.
    EXPECT_THAT([&] { lua->DoString("local b = ByteBuffer.New() b:WriteBytes(('x'):rep(32762)) net:Send(b, 1)"); },
                FailsWith("overflow"));

    // `IsConnect` is false as soon as `Destroy` returns, while the close callback is still heard
    // afterwards.
    EXPECT_EQ(Evaluate(*lua, "local was = net:IsConnect() net:Destroy() return was, net:IsConnect()"), "true false");
    EXPECT_EQ(Hear(1), "-WebSocket closed! Code: 1000 Message: \n");
}

TEST_F(GameServer, ShortFramesArriveAsTheEmptyBuffer) {
    Serve();
    // In the first frame E903 is the id 1001 and 0200 the length 2, so AABB is the body and CC is
    // left out. FFFF is the id -1, as the id is signed, with an empty body. The third promises
    // five bytes and has one, the fourth ends within its header, and the fifth, after the last
    // comma, has no bytes: these three arrive as "empty".
    Connect("/send/0000E9030200AABBCC,0000FFFF0000,000001000500AA,000001,");
    EXPECT_EQ(Hear(7), "open 0|1001 AABB|-1 |empty|empty|empty|-WebSocket closed! Code: 4000 Message: bye\n");
}

TEST_F(GameServer, ABrokenPeerIsReportedOnce) {
    Serve();
    for (const char* path : {"/garbage", "/reset", "/huge"}) {
        Connect(path);
        // The pattern allows no second bar, so a close reported after the error would fail it.
        EXPECT_THAT(Hear(2), testing::MatchesRegex("open 0\\|-An error occured: [^|]+")) << path;
    }
    // With the server gone the connection cannot open. As no error callback is set now, the
    // failure reaches the close callback, with code 1006.
    server.reset();
    lua->DoString("net:SetErrorConnectCallback(nil)");
    Connect("/echo");
    EXPECT_THAT(Hear(1), StartsWith("-WebSocket closed! Code: 1006"));
    // An address of the wrong scheme is reported in the log.
    Connect("", "http://");
    EXPECT_THAT(TakeLog(), testing::Contains(StartsWith("连接时发生错误1: ")));
}

TEST_F(GameServer, ACloseFrameCountsHoweverThePeerHangsUp) {
    Serve();
    // 88 is a final close frame, 03 its length, 0FA0 the code 4000 and 78 the letter x.
    Connect("/hangup/88030FA078");
    EXPECT_EQ(Hear(2), "open 0|-WebSocket closed! Code: 4000 Message: x\n");

    // `again` is a global that is looked up when the callback runs, so it may be set after this
    // line. The callback notes nothing itself, which leaves one "open 0" for each of the two
    // connections.
    lua->DoString("net:SetCloseConnectCallback(function() net:ConnectServer(again, '') end)");
    lua->DoString(fmt::format("again = 'ws://127.0.0.1:{}/silent'", port));
    Connect("/hangup/88030FA078");
    EXPECT_EQ(Hear(2), "open 0|open 0") << "the callback connects again";
}

TEST_F(GameServer, AMessageMayHaveOnlySoManyFramesAndTakeOnlySoLong) {
    Serve();
    Connect("/empty");
    EXPECT_EQ(Hear(2), "open 0|-An error occured: Message too long\n");

    // The limit is set before `Connect`, so that the test takes half a second of trickling and not
    // the default time.
    WebSocket socket(fmt::format("ws://127.0.0.1:{}/trickle", port));
    socket.longestMessageTime = 0.5;
    std::vector<std::string> heard;
    socket.onMessage.Add(&socket, [&](const std::string&) { heard.emplace_back("message"); });
    socket.onError.Add(&socket, [&](const std::string& message) { heard.push_back(message); });
    socket.onClosed.Add(&socket, [&](int code, const std::string&) { heard.push_back(std::to_string(code)); });
    socket.Connect();
    EXPECT_TRUE(RunUntil([&] { return socket.GetState() == WebSocket::State::Closed; }));
    EXPECT_THAT(heard, testing::ElementsAre("Connection timed out", "1006"));

    // Each ping between messages is answered, so a flood of them is as costly as one of empty frames.
    Connect("/pings");
    EXPECT_EQ(Hear(2), "open 0|-An error occured: Message too long\n");
}

TEST_F(GameServer, AReplacedConnectionIsHeardNoMore) {
    Serve();
    Connect("/silent");
    ASSERT_EQ(Hear(1), "open 0");
    Connect("/flood/20000");
    // This replaces the flooding connection before any frame has been stepped for it. Its opening
    // and its messages must stay unheard, and the scene must still have a single root.
    Connect("/silent");
    EXPECT_EQ(Hear(1), "open 0");
    EXPECT_EQ(The<Scene>().RootCount(), 1);

    Connect("/flood/20000");
    // One opening and 20000 messages make 20001 entries with 20000 bars between them.
    EXPECT_EQ(std::ranges::count(Hear(20001), '|'), 20000);
}

TEST_F(GameServer, TheCertificateAndItsNameAreVerified) {
    const std::string certificate = scratch / "certificate.pem";
    RunProcess(
        {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj",
         "/CN=localhost", "-addext", "subjectAltName=DNS:localhost", "-keyout", scratch / "key", "-out", certificate},
        true);
    Serve({certificate, scratch / "key"});
    Connect("/echo", "wss://localhost:");
    EXPECT_THAT(Hear(1), StartsWith("-An error occured: certificate verify failed"));
    The<WebTrust>().certificateFile = certificate;
    Connect("/echo", "wss://127.0.0.1:");
    EXPECT_THAT(Hear(1), StartsWith("-An error occured: certificate verify failed"));
    Connect("/echo", "wss://localhost:");
    EXPECT_EQ(Hear(1), "open 0");
}

}  // namespace
