#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace support {

struct HttpRequest {
    std::string method;
    std::string path;
    std::string target;                          ///< with the query, as it was sent
    std::map<std::string, std::string> headers;  ///< by lower-case name
    std::string body;
    std::vector<std::string> headerNames;  ///< as they were sent
};

struct HttpReply {
    int status = 200;
    std::string body;
    std::map<std::string, std::string> headers;
    /// Announces the whole body, but drops the connection after this many bytes.
    std::optional<std::size_t> cutAfter;
    /// Sends nothing for as long as the server lives.
    bool silent = false;
    /// Otherwise a request for a range gets that part of `body`, with status 206.
    bool ignoresRange = false;
    /// Sends `body` over and over, for as long as the other side takes it.
    bool endless = false;
    /// Announces this length and sends `body` over and over, for as long as the other side takes it.
    std::optional<std::size_t> announcedLength;
    /// Sends the body a byte at a time, this long apart.
    std::chrono::milliseconds trickle{};
};

/// A real web server on a free loopback port. Its handlers run on its own threads.
class HttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    enum class Scheme { Http, Https };

    explicit HttpServer(Scheme scheme = Scheme::Http);
    ~HttpServer();

    /// Answers every method at a path, or below it when it ends in "*". The latest that fits is taken; without any the
    /// answer is 404.
    void On(std::string path, Handler handler);
    void On(std::string path, HttpReply reply);
    /// Answers the paths below `prefix` with the files of a folder.
    void ServeFolder(const std::string& prefix, const std::string& folder);

    std::string Url(const std::string& path = {}) const;
    /// The self-signed certificate of an HTTPS server, for `engine::WebTrust`.
    std::string CertificateFile() const;
    /// What has been asked since the last call, in order.
    std::vector<HttpRequest> TakeRequests();
    /// The bytes of endless bodies that have been taken so far.
    std::size_t EndlessBytesSent() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace support
