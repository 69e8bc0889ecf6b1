/*
 * Runs a websocket over plain TCP or TLS in two halves. The WebSocket belongs to the main thread,
 * keeps the state and posts its requests to a Session on the socket thread, which resolves,
 * connects, secures, upgrades, and then reads and writes. News goes back through `Tell`, which
 * drops it when the owner is gone. Beneath the websocket, Watched inspects what comes in and can
 * fail a read. Failures and closings meet in `End`, which reports the close once.
 */
#include "engine/sockets/WebSocket.h"

#include <deque>
#include <utility>

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/core/Strings.h"
#include "engine/core/Threads.h"
#include "engine/core/WebTrust.h"
#include "engine/sockets/SocketLoop.h"

namespace engine {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using namespace std::chrono_literals;
using Failure = const beast::error_code&;

// Spent twice at most: on connecting and TLS together, and then anew on the websocket's handshake.
constexpr auto HandshakeTime = 10s;
/// A peer that answers no ping for this long is taken to be gone.
constexpr auto IdleTime = 30s;
/// Reading pauses when this much waits for the main thread, so that a fast peer cannot fill the memory.
constexpr std::size_t Backlog = 1 << 20;
// Charged on top of a message's bytes, so that empty messages fill the backlog too: 8192 of them,
// at 128 each, reach 1 << 20.
constexpr std::size_t CostOfAMessage = 128;
constexpr int NoStatus = 1005;
constexpr int AbnormalClosure = 1006;

struct Address {
    bool secure = false;
    std::string authority;
    std::string host;
    std::string port;
    std::string target;
};

Address ParseUrl(std::string_view url) {
    const std::vector<std::string_view> pieces = Split(url, "://");
    const std::string scheme = ToLower(pieces.front());
    // Holds whether `char` is signed or not: a byte above 127 fails one of the two comparisons.
    const bool printable = std::ranges::all_of(url, [](char c) { return c > ' ' && c < 127; });
    if (pieces.size() < 2 || (scheme != "ws" && scheme != "wss") || !printable)
        throw Error("\"{}\" is no websocket address", url);

    const std::string_view rest = Split(url.substr(scheme.size() + 3), "#").front();
    Address address{scheme == "wss", std::string(rest.substr(0, rest.find_first_of("/?")))};
    address.target = rest.substr(address.authority.size());
    if (!address.target.starts_with('/'))
        address.target.insert(0, "/");

    // An authority that ends in a bracket is an IPv6 address without a port, and its last colon
    // belongs to the address.
    const std::size_t colon = address.authority.ends_with(']') ? std::string::npos : address.authority.rfind(':');
    address.host = address.authority.substr(0, colon);
    address.port = colon != std::string::npos ? address.authority.substr(colon + 1) : address.secure ? "443" : "80";
    if (address.host.starts_with('['))
        address.host = address.host.substr(1, address.host.size() - 2);
    if (address.host.empty() || !ParseNumber<std::uint16_t>(address.port))
        throw Error("\"{}\" has no valid host and port", url);
    return address;
}

/// What a peer may spend on one message besides its bytes.
struct MessageBounds {
    int mostFrames = 0;
    std::chrono::steady_clock::duration longest{};
};

/// Follows the frames that come in beneath the websocket, whose own bound counts a message's bytes alone: a message may
/// have only so many frames, empty ones too, and take only so long to complete, so that a peer can keep none open for
/// ever. It reads the handshake's answer up to its blank line, and then the frames' headers.
template <class Next>
class Watched {
public:
    using executor_type = typename Next::executor_type;
    using next_layer_type = Next;

    template <class... Arguments>
    explicit Watched(MessageBounds bounds, Arguments&&... arguments)
        : _next(std::forward<Arguments>(arguments)...), _bounds(bounds) {}

    Next& next_layer() { return _next; }
    const Next& next_layer() const { return _next; }
    executor_type get_executor() { return _next.get_executor(); }

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        // The bytes are followed before the websocket gets them, and a broken bound reaches it as
        // a failed read. `size` may be less than the buffers hold, hence the prefix.
        _next.async_read_some(buffers, [this, buffers, handler = std::forward<Handler>(handler)](
                                           beast::error_code failure, std::size_t size) mutable {
            for (const asio::const_buffer bytes : beast::buffers_range(beast::buffers_prefix(size, buffers)))
                if (!failure)
                    failure = Follow({static_cast<const unsigned char*>(bytes.data()), bytes.size()});
            std::move(handler)(failure, size);
        });
    }

    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        _next.async_write_some(buffers, std::forward<Handler>(handler));
    }

private:
    using Clock = std::chrono::steady_clock;

    // Takes the bytes in pieces of whatever size they arrive. The state between calls is in the
    // fields, so a header or a payload may be split across reads.
    beast::error_code Follow(std::basic_string_view<unsigned char> bytes) {
        while (!bytes.empty()) {
            if (!_answered) {
                // The last four bytes slide through a 32-bit number, the oldest falling out at the
                // top, until they are the two line ends that close the handshake's answer.
                _answered = (_lastFour = _lastFour << 8 | bytes.front()) == 0x0D0A0D0A;
                bytes.remove_prefix(1);
            } else if (_payloadLeft > 0) {
                const std::size_t skipped = std::min<std::uint64_t>(_payloadLeft, bytes.size());
                _payloadLeft -= skipped;
                bytes.remove_prefix(skipped);
            } else {
                _header[_headerSize++] = bytes.front();
                bytes.remove_prefix(1);
                if (const beast::error_code failure = TakeHeader())
                    return failure;
            }
        }
        // Looked at only when bytes come. A peer that sends nothing at all falls to `IdleTime`
        // instead.
        if (_frames > 0 && Clock::now() - _begun > _bounds.longest)
            return asio::error::timed_out;
        return {};
    }

    /// Once a header is whole, counts its frame.
    beast::error_code TakeHeader() {
        // The low seven bits are the length itself up to 125; 126 and 127 say that it follows in 2
        // or 8 bytes. The top bit announces a mask of 4 bytes.
        const int lengthSize = (_header[1] & 0x7F) == 126 ? 2 : (_header[1] & 0x7F) == 127 ? 8 : 0;
        const int masked = (_header[1] & 0x80) != 0 ? 4 : 0;
        // After the first byte alone, `_header[1]` is still that of the frame before, so the sizes
        // count only once two bytes are there.
        if (_headerSize < 2 || _headerSize < 2 + lengthSize + masked)
            return {};
        _payloadLeft = lengthSize == 0 ? _header[1] & 0x7F : 0;
        // The longer lengths come highest byte first: 0x01 and then 0x00 make 1, and then 256.
        for (int i = 0; i < lengthSize; ++i)
            _payloadLeft = _payloadLeft << 8 | _header[2 + i];
        _headerSize = 0;

        const bool control = (_header[0] & 0x08) != 0;
        if (control && _frames == 0)  // pings and pongs between messages, each of which is answered
            return CountBetween();
        // The first frame of a message starts its clock. Control frames that come in the middle
        // are counted with it.
        if (_frames++ == 0)
            _begun = Clock::now();
        if (_frames > _bounds.mostFrames)
            return asio::error::message_size;
        // The top bit marks a message's last frame. Control frames carry it too, and without the
        // exclusion a ping inside a message would start the count afresh.
        if (!control && (_header[0] & 0x80) != 0)
            _frames = 0;
        return {};
    }

    /// The control frames between messages are bounded as a message's are: so many frames from the first of a run, and
    /// once that run's time has passed a new one begins. A peer that pings now and then never meets the bound.
    beast::error_code CountBetween() {
        const Clock::time_point now = Clock::now();
        // With bounds of 4096 frames and 60 seconds, the 4097th control frame of a run fails,
        // while one that comes after 61 seconds counts as 1 again. A message in between does not
        // end the run.
        if (_between++ == 0 || now - _betweenBegun > _bounds.longest) {
            _between = 1;
            _betweenBegun = now;
        }
        return _between > _bounds.mostFrames ? asio::error::message_size : beast::error_code();
    }

    Next _next;
    MessageBounds _bounds;
    bool _answered = false;
    std::uint32_t _lastFour = 0;
    // The longest header: 2 bytes, a length of 8 and a mask of 4.
    std::array<unsigned char, 14> _header{};
    int _headerSize = 0;
    std::uint64_t _payloadLeft = 0;
    /// Of the message that has begun, control frames among them.
    int _frames = 0;
    Clock::time_point _begun;
    int _between = 0;
    Clock::time_point _betweenBegun;
};

// Beast finds these two by argument lookup when it closes the transport, and has no default for a
// stream type it does not know. They hand over to the stream within.
template <class Next, class Handler>
void async_teardown(beast::role_type role, Watched<Next>& stream, Handler&& handler) {
    using beast::websocket::async_teardown;
    async_teardown(role, stream.next_layer(), std::forward<Handler>(handler));
}

template <class Next>
void teardown(beast::role_type role, Watched<Next>& stream, beast::error_code& failure) {
    using beast::websocket::teardown;
    teardown(role, stream.next_layer(), failure);
}

using PlainStream = Watched<beast::tcp_stream>;
using SecureStream = Watched<asio::ssl::stream<beast::tcp_stream>>;

}  // namespace

/// The connection's side on the socket thread, where all of these run.
class WebSocket::Link {
public:
    // Lets the WebSocket hold a session of either stream type by one pointer.
    virtual ~Link() = default;
    virtual void Start() = 0;
    virtual void Read() = 0;
    virtual void Send(std::string bytes) = 0;
    virtual void Close() = 0;
};

template <class Stream>
class WebSocket::Session final : public Link, public std::enable_shared_from_this<Session<Stream>> {
public:
    // `security` is the TLS context for a secure stream and empty for a plain one.
    template <class... Security>
    Session(Ref<WebSocket> owner, Address address, MessageBounds bounds, asio::io_context& context,
            Security&&... security)
        : _owner(owner), _address(std::move(address)), _resolver(context), _socket(bounds, context, security...) {}

    void Start() override {
        _resolver.async_resolve(_address.host, _address.port, Then([this](const auto& endpoints) {
                                    // Set after the lookup, so that a slow name server does not
                                    // use up the time for connecting.
                                    Tcp().expires_after(HandshakeTime);
                                    Tcp().async_connect(endpoints, Then([this](const auto&) { Secure(); }));
                                }));
    }

    void Read() override {
        _socket.async_read(
            _buffer, Then([this](std::size_t size) {
                // Copied, since the news runs later on the main thread and the buffer is cleared
                // for the next message at once.
                Tell([message = beast::buffers_to_string(_buffer.data())](WebSocket& owner) {
                    owner.onMessage(message);
                });
                _buffer.clear();
                _unhandled += size + CostOfAMessage;
                if (_unhandled < Backlog)
                    return Read();
                _unhandled = 0;
                // The next read comes by way of the main thread, so a main thread that lags holds
                // up the peer. If the owner is gone, nothing asks for more.
                Tell([](WebSocket& owner) { owner._loop->Post([link = owner._link] { link->Read(); }); });
            }));
    }

    void Send(std::string bytes) override {
        _outbox.push_back(std::move(bytes));
        Write();
    }

    // Once open, the queue is written out before the closing handshake. Before that there is no
    // peer to agree with, so the connection ends at once and what was queued is dropped.
    void Close() override {
        _closing = true;
        _open ? Write() : End(AbnormalClosure, "closed while connecting");
    }

private:
    beast::tcp_stream& Tcp() { return beast::get_lowest_layer(_socket); }

    /// A completion handler that goes on with `next`, unless the step failed or the connection has ended.
    template <class F>
    auto Then(F next) {
        // The shared pointer keeps the session alive until the step completes, which is why `next`
        // may capture a bare `this`. A step that succeeds after the end, such as a lookup
        // overtaken by `Close`, is dropped.
        return [self = this->shared_from_this(), next](Failure failure, const auto&... results) -> void {
            if (failure)
                self->Fail(failure);
            else if (!self->_ended)
                next(results...);
        };
    }

    template <class F>
    void Tell(F news) {
        // The owner is checked on the main thread, just before its use there, and not on this one.
        PostToMainThread([owner = _owner, news = std::move(news)] {
            if (owner)
                news(*owner);
        });
    }

    void Secure() {
        beast::error_code ignored;
        Tcp().socket().set_option(asio::ip::tcp::no_delay(true), ignored);
        if constexpr (std::same_as<Stream, SecureStream>) {
            // The websocket's next layer is Watched, and the one beneath it is the TLS stream.
            auto& tls = _socket.next_layer().next_layer();
            // Sent in the TLS greeting, so that a server of many names can choose its certificate.
            // The callback below compares the certificate with the same name. All of it must be
            // set before the handshake.
            SSL_set_tlsext_host_name(tls.native_handle(), _address.host.c_str());
            tls.set_verify_mode(asio::ssl::verify_peer);
            tls.set_verify_callback(asio::ssl::host_name_verification(_address.host));
            tls.async_handshake(asio::ssl::stream_base::client, Then([this] { Upgrade(); }));
        } else {
            Upgrade();
        }
    }

    void Upgrade() {
        // From here the websocket keeps its own time limits, and the stream's must not run beside
        // them. The `true` below turns on the pings that find out an idle peer.
        Tcp().expires_never();
        _socket.set_option(beast::websocket::stream_base::timeout{HandshakeTime, IdleTime, true});
        _socket.read_message_max(LongestMessage);
        _socket.binary(true);
        _socket.async_handshake(_address.authority, _address.target, Then([this] {
                                    _open = true;
                                    Tell([](WebSocket& owner) {
                                        // `Close` may have been called on the main thread while
                                        // this was on its way. The state then stays `Closing` and
                                        // `onOpen` does not come.
                                        if (owner._state != State::Connecting)
                                            return;
                                        owner._state = State::Open;
                                        owner.onOpen();
                                    });
                                    Read();
                                    Write();
                                }));
    }

    // May be called at any time: it begins a step only when the connection is open, no other write
    // runs and there is something to do. `_writing` stays set once the closing handshake has
    // begun, so nothing is written after it and it begins only once.
    void Write() {
        if (!_open || _ended || _writing || (_outbox.empty() && !_closing))
            return;
        _writing = true;
        if (_outbox.empty())
            return _socket.async_close(beast::websocket::close_code::normal, Then([this] { EndAsAgreed(); }));
        _socket.async_write(asio::buffer(_outbox.front()), Then([this](std::size_t) {
                                _outbox.pop_front();
                                _writing = false;
                                Write();
                            }));
    }

    // One cause can fail several pending steps. The first that counts ends the connection, and the
    // others find `_ended` set.
    void Fail(Failure failure) {
        // During the closing handshake the other pending step is aborted, and the handshake's own has the outcome.
        if (_ended || (failure == asio::error::operation_aborted && _open))
            return;
        // Once its close frame has come, it does not matter how rudely the peer hangs up.
        if (failure == beast::websocket::error::closed || _socket.reason())
            return EndAsAgreed();
        // Posted before `End` posts its own news, so that `onError` precedes `onClosed`.
        Tell([message = failure.message()](WebSocket& owner) { owner.onError(message); });
        End(AbnormalClosure, failure.message());
    }

    void EndAsAgreed() {
        const beast::websocket::close_reason& given = _socket.reason();
        End(given ? given.code : NoStatus, given.reason.c_str());
    }

    // Reached from `Close`, `Fail` and the closing handshake, and acts once. Cancelling and
    // closing make the pending steps complete with an error, which `Fail` then ignores.
    void End(int code, std::string reason) {
        if (std::exchange(_ended, true))
            return;
        _resolver.cancel();
        Tcp().close();
        Tell([code, reason = std::move(reason)](WebSocket& owner) {
            owner._state = State::Closed;
            owner.onClosed(code, reason);
        });
    }

    Ref<WebSocket> _owner;
    Address _address;
    asio::ip::tcp::resolver _resolver;
    // The `false` leaves message compression out.
    beast::websocket::stream<Stream, false> _socket;
    beast::flat_buffer _buffer;
    std::deque<std::string> _outbox;
    // Counted since reading last paused, whether or not the main thread has caught up meanwhile.
    std::size_t _unhandled = 0;
    bool _open = false;
    bool _writing = false;
    bool _closing = false;
    bool _ended = false;
};

WebSocket::WebSocket(std::string url) : _url(std::move(url)) {}

// `Close` does nothing on a socket that never connected, as its state starts as `Closed`. `_loop`
// is set before `_link`, so a link implies a loop.
WebSocket::~WebSocket() {
    Close();
    if (_link)  // its socket may be touched on the socket thread only
        _loop->Post([link = std::move(_link)] {});
}

void WebSocket::Connect() {
    if (_link)
        throw Error("A websocket connects once");
    // Throws on a bad URL before any member has changed.
    Address address = ParseUrl(_url);
    const MessageBounds bounds{mostFramesOfAMessage, std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                         std::chrono::duration<double>(longestMessageTime))};
    _loop = SocketLoop::Get();
    if (address.secure) {
        asio::ssl::context security(asio::ssl::context::tls_client);  // the stream keeps what it needs of this
        const std::string& trusted = The<WebTrust>().certificateFile;
        // Without a file of its own, TLS relies on the system's default certificate paths.
        trusted.empty() ? security.set_default_verify_paths() : security.load_verify_file(trusted);
        _link = std::make_shared<Session<SecureStream>>(this, std::move(address), bounds, _loop->context, security);
    } else {
        _link = std::make_shared<Session<PlainStream>>(this, std::move(address), bounds, _loop->context);
    }
    _state = State::Connecting;
    // Posted ahead of any `Send` or `Close`, which therefore find the session started.
    _loop->Post([link = _link] { link->Start(); });
}

void WebSocket::Send(std::string bytes) {
    if (_state == State::Connecting || _state == State::Open)
        _loop->Post([link = _link, bytes = std::move(bytes)]() mutable { link->Send(std::move(bytes)); });
}

// A second call does nothing. `Closed` follows only with the news from `End`, and messages already
// on their way to the main thread still arrive.
void WebSocket::Close() {
    if (_state != State::Connecting && _state != State::Open)
        return;
    _state = State::Closing;
    _loop->Post([link = _link] { link->Close(); });
}

}  // namespace engine
