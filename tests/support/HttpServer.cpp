#include "support/HttpServer.h"

#include <atomic>
#include <csignal>
#include <future>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "support/ScratchFolder.h"

namespace support {
namespace {

std::unique_ptr<httplib::Server> MakeSecureServer(const ScratchFolder& folder) {
    const std::string command = fmt::format(
        "cd '{}' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=test "
        "-addext subjectAltName=IP:127.0.0.1 -keyout key.pem -out certificate.pem 2>/dev/null",
        folder.Path());
    if (std::system(command.c_str()) != 0)
        throw engine::Error("Cannot make a certificate");
    return std::make_unique<httplib::SSLServer>((folder / "certificate.pem").c_str(), (folder / "key.pem").c_str());
}

// The special replies are tried in order and the first that applies wins, so a reply with an
// announced length does not trickle as well.
void SetBody(httplib::Response& response, HttpReply reply, std::atomic<std::size_t>& sent,
             const std::shared_future<void>& closed) {
    if (reply.announcedLength) {
        // The offset is ignored, so the body is repeated until the announced length is filled.
        // With 1000 bytes and a length of 2500, the pieces are 1000, 1000 and 500.
        response.set_content_provider(
            *reply.announcedLength, "application/octet-stream",
            [body = reply.body, &sent](std::size_t, std::size_t wanted, httplib::DataSink& sink) {
                sent += std::min(wanted, body.size());
                return sink.write(body.data(), std::min(wanted, body.size()));
            });
        return;
    }
    if (reply.trickle.count() > 0) {
        // Sends one byte after each wait. A wait that times out means that the server is still up;
        // once it closes, the provider gives false and the transfer ends.
        response.set_content_provider(reply.body.size(), "application/octet-stream",
                                      [body = reply.body, trickle = reply.trickle, closed](
                                          std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          return closed.wait_for(trickle) == std::future_status::timeout &&
                                                 sink.write(&body[offset], 1);
                                      });
        return;
    }
    if (reply.endless) {
        // The provider never declares the end, so this goes on until a write fails because the
        // client has left.
        response.set_chunked_content_provider("application/json",
                                              [body = reply.body, &sent](std::size_t, httplib::DataSink& sink) {
                                                  sent += body.size();
                                                  return sink.write(body.data(), body.size());
                                              });
        return;
    }
    // Measured here because the body is moved away in the next statement.
    const std::size_t length = reply.body.size();
    // Giving false ends the connection early. A body of 10 bytes with `cutAfter` 4 is announced as
    // 10, sends 4, and stops at offset 4. The body is held by a shared pointer, so copies of the
    // provider do not copy it.
    const auto provide = [body = std::make_shared<std::string>(std::move(reply.body)),
                          end = reply.cutAfter.value_or(length)](std::size_t offset, std::size_t wanted,
                                                                 httplib::DataSink& sink) {
        return offset < end && sink.write(body->data() + offset, std::min(wanted, end - offset));
    };
    if (length > 0)
        response.set_content_provider(length, "application/octet-stream", provide);
}

}  // namespace

struct HttpServer::State {
    Handler Take(const HttpRequest& request) {
        const std::scoped_lock lock(mutex);
        requests.push_back(request);
        for (auto route = routes.rbegin(); route != routes.rend(); ++route) {
            const std::string& path = route->first;
            if (path.ends_with('*') ? request.path.starts_with(path.substr(0, path.size() - 1)) : request.path == path)
                return route->second;
        }
        return [](const HttpRequest&) { return HttpReply{404, "not found"}; };
    }

    void Answer(const httplib::Request& incoming, httplib::Response& response) {
        HttpRequest request{incoming.method, incoming.path, incoming.target, {}, incoming.body};
        // Looked up in lower case, a header that comes twice keeps its last value, while
        // `headerNames` has each one as it was spelled.
        for (const auto& [name, value] : incoming.headers) {
            request.headers[engine::ToLower(name)] = value;
            request.headerNames.push_back(name);
        }
        HttpReply reply = Take(request)(request);
        // Waits on a copy of the future, as threads must not share one `shared_future` object.
        if (reply.silent)
            std::shared_future(closed).wait();
        if (reply.ignoresRange || reply.status != 200)
            const_cast<httplib::Request&>(incoming).ranges.clear();  // the library cuts the body by these
        // Ranges are left only where the handler gave 200, so 206 does not cover up an error
        // status.
        response.status = incoming.ranges.empty() ? reply.status : 206;
        for (const auto& [name, value] : reply.headers)
            response.set_header(name, value);
        SetBody(response, std::move(reply), endlessSent, closed);
    }

    ScratchFolder folder;
    std::unique_ptr<httplib::Server> server;
    std::string origin;
    std::mutex mutex;
    std::vector<std::pair<std::string, Handler>> routes;
    std::vector<HttpRequest> requests;
    // Counted as the bytes are handed over for writing, also for replies with an announced length,
    // so it can exceed what the client received.
    std::atomic<std::size_t> endlessSent = 0;
    std::promise<void> closing;
    std::shared_future<void> closed = closing.get_future();
    // Last, so that it is destroyed first: its destructor joins the thread while the server and
    // the other fields still exist.
    std::jthread thread;
};

HttpServer::HttpServer(Scheme scheme) : _state(std::make_unique<State>()) {
    // A client that hangs up during a reply would otherwise end the whole test process. The
    // setting holds for the process, not for this server alone.
    std::signal(SIGPIPE, SIG_IGN);
    _state->server = scheme == Scheme::Https ? MakeSecureServer(_state->folder) : std::make_unique<httplib::Server>();
    httplib::Server& server = *_state->server;
    const httplib::Server::Handler answer = std::bind_front(&State::Answer, _state.get());
    server.Get(".*", answer).Post(".*", answer).Put(".*", answer).Delete(".*", answer);
    server.set_keep_alive_max_count(1);  // an idle connection would hold up the server's end
    server.set_tcp_nodelay(true);
    // Binding before the thread starts makes the port known at once.
    _state->origin = fmt::format("{}://127.0.0.1:{}", scheme == Scheme::Https ? "https" : "http",
                                 server.bind_to_any_port("127.0.0.1"));
    _state->thread = std::jthread([&server] { server.listen_after_bind(); });
    // The server must be running before the constructor returns, since `stop` has no effect on one
    // that has not started yet.
    while (!server.is_running())
        std::this_thread::yield();
}

HttpServer::~HttpServer() {
    // Frees the silent and trickling replies first. The server's thread ends only after its
    // workers have, and a reply still waiting would hold up the join.
    _state->closing.set_value();
    _state->server->stop();
}

void HttpServer::On(std::string path, Handler handler) {
    const std::scoped_lock lock(_state->mutex);
    _state->routes.emplace_back(std::move(path), std::move(handler));
}

void HttpServer::On(std::string path, HttpReply reply) {
    On(std::move(path), [reply = std::move(reply)](const HttpRequest&) { return reply; });
}

void HttpServer::ServeFolder(const std::string& prefix, const std::string& folder) {
    // The slash stays with the rest of the path: with the prefix "/files", a request for
    // "/files/a.txt" reads "/a.txt" below the folder.
    On(prefix + "/*", [prefix, folder](const HttpRequest& request) {
        std::optional<std::string> content = engine::TryReadFile(folder + request.path.substr(prefix.size()));
        return content ? HttpReply{200, std::move(*content)} : HttpReply{404, "not found"};
    });
}

std::string HttpServer::Url(const std::string& path) const {
    return _state->origin + path;
}

// Exists only for an HTTPS server.
std::string HttpServer::CertificateFile() const {
    return _state->folder / "certificate.pem";
}

// Empties the record, so each call gives the requests since the one before.
std::vector<HttpRequest> HttpServer::TakeRequests() {
    const std::scoped_lock lock(_state->mutex);
    return std::exchange(_state->requests, {});
}

std::size_t HttpServer::EndlessBytesSent() const {
    return _state->endlessSent;
}

}  // namespace support
