/*
 * Sends requests through Fetch to an HTTP server inside the test and compares the answers, the
 * files and the requests that arrived with what is expected. The fixture starts Keep as a detached
 * routine and runs the world until Keep has filled the answer, so a request moves on only while a
 * test steps the world. Handlers are set on the server before the request that needs them, and
 * setting a path again replaces its answer. The tests of the Url suite call the address functions
 * directly and need neither world nor server.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

#include <sys/stat.h>

#include "engine/core/Files.h"
#include "engine/crypto/Crypto.h"
#include "engine/net/Url.h"
#include "engine/net/Web.h"
#include "support/HttpServer.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;
using Result = WebResponse::Result;

// The request is taken by value, so it lives in the coroutine's frame for as long as the fetch
// lasts. The answer is only pointed to: its owner must outlive the routine or stop it first.
Routine Keep(WebRequest request, std::optional<WebResponse>* answer) {
    *answer = co_await Fetch(std::move(request));
}

class WebTest : public World {
protected:
    // The request is a copy, so a test can send one request several times and change a single
    // field in between.
    WebResponse Send(WebRequest request) {
        std::optional<WebResponse> answer;
        const RoutineHandle routine = StartDetached(Keep(std::move(request), &answer));
        // Fetch has to suspend at least once, even for an address that fails at once; a caller may
        // rely on no answer arriving inside the call that started it.
        EXPECT_FALSE(answer) << "answered in the frame of the request";
        EXPECT_TRUE(RunUntil([&] { return answer.has_value(); }));
        // If RunUntil gave up, the routine still holds a pointer to the local answer, so it is
        // stopped before this frame goes.
        routine.Stop();
        // Without an answer the caller gets a default response, and the failed expectation above
        // tells why.
        return answer.value_or(WebResponse());
    }
    WebResponse Get(std::string url, double timeout = 0) { return Send(WebRequest(std::move(url), timeout)); }

    HttpServer server;
};

TEST_F(WebTest, CarriesMethodsHeadersAndBytes) {
    // The reply's body is the method followed by the request's body, so one comparison covers
    // both.
    server.On("/echo", [](const HttpRequest& request) {
        return HttpReply{200, request.method + request.body, {{"X-Token", "t"}}};
    });
    // The explicit length keeps the zero byte; built from the bare literal, the string would end
    // after "a". The echo is then 4 + 3 = 7 bytes long.
    WebRequest post = WebRequest::Post(server.Url("/echo"), std::string("a\0b", 3), "application/json");
    post.headers.emplace_back("Sign", "s");
    const WebResponse answer = Send(post);
    EXPECT_EQ(answer.body, std::string("POSTa\0b", 7));
    // The server sends "X-Token": names of headers are found whatever their case.
    EXPECT_EQ(answer.Header("x-token"), "t");
    const HttpRequest seen = server.TakeRequests().at(0);
    EXPECT_EQ(seen.headers.at("content-type"), "application/json");
    EXPECT_EQ(seen.headers.at("sign"), "s");

    WebRequest head(server.Url("/echo"));
    head.method = "HEAD";
    // A HEAD answer has no body but still tells its length: the handler returned "HEAD" and an
    // empty request body, 4 bytes.
    EXPECT_EQ(Send(head).Header("Content-Length"), "4");

    // A line break within a value would begin a header of its own on the wire, here a second Host.
    // The whole request has to fail.
    post.headers.emplace_back("Evil", "x\r\nHost: other");
    EXPECT_EQ(Send(post).result, Result::ConnectionError);
}

TEST_F(WebTest, TellsConnectionErrorsFromHttpErrors) {
    // An answer that breaks off after 4 of its 10 bytes counts as a failed connection, not as a
    // short success.
    server.On("/cut", {.body = "0123456789", .cutAfter = 4});
    server.On("/silent", {.silent = true});
    // A server must not be able to point the client at a file of this machine.
    server.On("/local", {.status = 302, .headers = {{"Location", "file:///etc/passwd"}}});

    // Nothing is set for this path, so the server answers 404. A complete answer with an error
    // status is an HttpError and keeps its status and body.
    const WebResponse missing = Get(server.Url("/missing"));
    EXPECT_EQ(missing.result, Result::HttpError);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "not found");
    for (const std::string& url : {server.Url("/cut"), server.Url("/silent"), server.Url("/local"),
                                   std::string("http://127.0.0.1:1/"), std::string(), FileAddress(scratch / "none")}) {
        // The time limit of 0.1 is what ends the request to "/silent", which gets no answer.
        const WebResponse answer = Get(url, 0.1);
        EXPECT_EQ(answer.result, Result::ConnectionError) << url;
        EXPECT_NE(answer.error, "") << url;
    }
}

TEST_F(WebTest, FollowsRedirectsOnlyWhenAsked) {
    // The Location is relative. Below, redirectUrl is expected to be the full address, resolved
    // against that of the request.
    server.On("/old", {.status = 302, .body = "moved", .headers = {{"Location", "/new"}}});
    server.On("/new", {.body = "here"});
    WebRequest request(server.Url("/old"));
    EXPECT_EQ(Send(request).body, "here");
    request.followRedirects = false;
    EXPECT_EQ(Send(request).redirectUrl, server.Url("/new"));
}

// Runs one request against changing answers; each step starts from the file that the one before
// left.
TEST_F(WebTest, ADownloadResumesOrStartsAgainAndAnErrorPageLeavesTheFile) {
    WebRequest request(server.Url("/file"));
    request.downloadPath = scratch / "file";
    // Asks for the body from byte 4 on, so the first four bytes of the file are kept.
    request.rangeStart = 4;
    std::int64_t received = 0;
    // Keeps the last count reported, which is checked once the download has ended.
    request.onProgress = [&](std::int64_t bytes, std::int64_t) { received = bytes; };
    // The file is one byte longer than the range assumes. The "?" at offset 4 has to be
    // overwritten, not kept in front of the new bytes.
    ReplaceFile(request.downloadPath, "abcd?");

    // The page of the 404 must not reach the file: the "abcd" in the result below is still from
    // the line above.
    EXPECT_EQ(Send(request).status, 404);
    server.On("/file", {.body = "0123456789"});
    EXPECT_TRUE(Send(request).Succeeded());
    // "abcd" stays and bytes 4 to 9 of the body, "456789", follow it.
    EXPECT_EQ(ReadFile(request.downloadPath), "abcd456789");
    // Progress counts the 6 bytes of this answer, without the 4 that were there before.
    EXPECT_EQ(received, 6);

    // This server sends the whole body although a part was asked for. Appended at offset 4 it
    // would give "abcd0123456789", so the file has to start again from nothing.
    server.On("/file", {.body = "0123456789", .ignoresRange = true});
    EXPECT_TRUE(Send(request).Succeeded());
    EXPECT_EQ(ReadFile(request.downloadPath), "0123456789");

    // Linux refuses each write to this device as if the disk were full. The connection is fine, so
    // the result is a DataError.
    request.downloadPath = "/dev/full";
    EXPECT_EQ(Send(request).result, Result::DataError);
}

// The link takes the folder's place after the request has gone, as a check made before it would not see.
TEST_F(WebTest, ADownloadFollowsNoLinkThatIsPlantedWhileItWaits) {
    namespace fs = std::filesystem;
    const std::string data = scratch / "data";
    // 0 begins the file anew and 2 goes on after "ab", so both ways of opening the file are tried.
    for (const std::int64_t rangeStart : {0, 2}) {
        ReplaceFile(data + "/cache/file", "ab");
        ReplaceFile(scratch / "outside/file", "ab");
        // The handler runs once the request has arrived and before any byte of the answer goes
        // out, which is when the folder is swapped for the link.
        server.On("/file", [&](const HttpRequest&) {
            fs::remove_all(data + "/cache");
            fs::create_directory_symlink(scratch / "outside", data + "/cache");
            return HttpReply{.body = "0123456789"};
        });
        WebRequest request(server.Url("/file"));
        request.downloadPath = data + "/cache/file";
        // Names the folder that the download may not leave, though its path then leads outside
        // through the link.
        request.downloadInside = data;
        request.rangeStart = rangeStart;
        EXPECT_EQ(Send(request).result, Result::DataError) << rangeStart;
        EXPECT_EQ(ReadFile(scratch / "outside/file"), "ab") << rangeStart;
        // Removes the link and not the folder it points to, so that the next round can make a real
        // cache folder again.
        fs::remove(data + "/cache");
    }
}

TEST_F(WebTest, ReadsFileAddressesOfAnySizeAndNameAndAllButSmallOnesOffTheMainThread) {
    // An empty file, one of 1 MiB and one of 3 MiB.
    for (const std::string& content : {std::string(), std::string(1 << 20, 'x'), std::string(3 << 20, 'x')}) {
        ReplaceFile(scratch / "a b%41?.dat", content);
        // The name holds characters that mean something in an address: "%41" would decode to "A",
        // and "?" would begin the query. FileAddress has to escape them, while the "?p=1" added
        // here is a query and no part of the path.
        WebRequest request(FileAddress(scratch / "a b%41?.dat") + "?p=1");
        std::string received;
        std::set<std::thread::id> readers;
        // May run on another thread. Nothing locks the two variables, as the test reads them only
        // after Send has returned.
        request.onData = [&](std::string_view bytes) {
            received += bytes;
            readers.insert(std::this_thread::get_id());
        };
        EXPECT_TRUE(Send(request).Succeeded());
        // EXPECT_EQ would print megabytes of text on a mismatch.
        EXPECT_TRUE(received == content);
        // For the empty file the callback must have run on this thread; for the two larger ones it
        // must not have run here at all.
        EXPECT_EQ(readers.contains(std::this_thread::get_id()), content.empty());
    }
    // Reads the 3 MiB file of the last round, this time without onData, so the bytes gather in the
    // body.
    EXPECT_EQ(Get(FileAddress(scratch / "a b%41?.dat")).body.size(), std::size_t{3} << 20);
}

TEST_F(WebTest, OnlyARegularFileIsReadAndNothingWaitsForAnother) {
    namespace fs = std::filesystem;
    const std::string path = scratch / "planted";
    // Opening a pipe that has no writer can block, and reading the devices never comes to an end,
    // so a reader that opened these like plain files would hang the test instead of failing it.
    const struct {
        const char* what;
        std::function<void()> plant;
    } plants[] = {
        {"nothing", [] {}},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", path); }},
        {"a link to a random device", [&] { fs::create_symlink("/dev/urandom", path); }},
        {"a folder", [&] { fs::create_directory(path); }},
    };
    for (const auto& each : plants) {
        SCOPED_TRACE(each.what);
        // Takes away whatever the last round planted. A link goes itself, not its target, and a
        // path with nothing there is no error.
        fs::remove_all(path);
        each.plant();
        // TryReadFile reports failure by an empty optional, ReadFile and Md5OfFile by throwing,
        // and a request by its result and error text.
        EXPECT_EQ(TryReadFile(path), std::nullopt);
        EXPECT_THROW(ReadFile(path), Error);
        EXPECT_THROW(Md5OfFile(path), Error);
        const WebResponse answer = Get(FileAddress(path));
        EXPECT_EQ(answer.result, Result::ConnectionError);
        EXPECT_THAT(answer.error, testing::StartsWith("Cannot read " + path));
    }
}

TEST_F(WebTest, AFileIsReadNoFurtherThanTheCallerAllows) {
    const std::string path = scratch / "long";
    ReplaceFile(path, "");
    std::filesystem::resize_file(path, std::uintmax_t{8} << 30);  // a hole, which takes no room on the disk
    // The limit is 1 MiB against a file of 8 GiB, which must not be read into memory to find out
    // that it is too long.
    EXPECT_EQ(TryReadFile(path, 1 << 20), std::nullopt);
    EXPECT_THAT([&] { ReadFile(path, 1 << 20); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("is longer than 1048576 bytes")));
    WebRequest request(FileAddress(path));
    request.longestAnswer = 1 << 20;
    const WebResponse answer = Send(request);
    EXPECT_EQ(answer.result, Result::ConnectionError);
    EXPECT_EQ(answer.error, path + " is longer than 1048576 bytes");
    // A refused file leaves no first part behind in the body.
    EXPECT_EQ(answer.body, "");

    // The limit is inclusive: four bytes pass a limit of 4 and fail a limit of 3.
    ReplaceFile(path, "four");
    EXPECT_EQ(TryReadFile(path, 4), "four");
    EXPECT_EQ(TryReadFile(path, 3), std::nullopt);
}

TEST_F(WebTest, RefusesAnUntrustedCertificate) {
    HttpServer secure(HttpServer::Scheme::Https);
    secure.On("/", {.body = "secret"});
    // Leads from HTTPS to the plain server. That one has nothing at "/", so following the redirect
    // would end in a 404 and an HttpError; a ConnectionError shows that it was not followed.
    secure.On("/down", {.status = 302, .headers = {{"Location", server.Url("/")}}});
    // Has to come before the certificate is set below: until then nothing vouches for the server's
    // certificate.
    EXPECT_EQ(Get(secure.Url("/")).result, Result::ConnectionError);
    The<WebTrust>().certificateFile = secure.CertificateFile();
    EXPECT_EQ(Get(secure.Url("/")).body, "secret");
    EXPECT_EQ(Get(secure.Url("/down")).result, Result::ConnectionError);
}

TEST_F(WebTest, ARequestEndsWithItsOwner) {
    server.On("/silent", {.silent = true});
    std::optional<WebResponse> answer;
    const Ref<Component> owner = Node::Create("Owner")->Add<Component>();
    owner->StartRoutine(Keep(WebRequest(server.Url("/silent")), &answer));
    // Waits until the server has the request, so that the owner is destroyed in the middle of a
    // transfer and not before it began.
    ASSERT_TRUE(RunUntil([&] { return !server.TakeRequests().empty(); }));
    EXPECT_TRUE(IsWebBusy());
    DestroyNow(owner);
    // The transfer has to be gone at once, without another frame.
    EXPECT_FALSE(IsWebBusy());
    Restart();
    EXPECT_FALSE(answer);
}

TEST_F(WebTest, EachHopOfARedirectKeepsTheTrustOfTheOneBefore) {
    // The server stands for a proxy too, so that a server elsewhere answers through it.
    const std::string elsewhere = "http://elsewhere.test";
    const char* const proxySetting = std::getenv("http_proxy");
    // Copied, as the setenv below may invalidate the pointer that getenv returned.
    const std::optional<std::string> proxy = proxySetting ? std::optional<std::string>(proxySetting) : std::nullopt;
    ::setenv("http_proxy", server.Url().c_str(), 1);
    server.On("/admin", {.body = "done"});
    // A client asks a proxy for the full address, so the server knows these pages by their whole
    // URL and its own by the path alone.
    server.On(elsewhere + "/admin", {.body = "done"});
    server.On(elsewhere + "/in", {.status = 302, .headers = {{"Location", server.Url("/admin")}}});
    server.On("/away", {.status = 302, .headers = {{"Location", elsewhere + "/in"}}});
    // Proves that the proxy setting works; otherwise the refusals below could come from a host
    // that cannot be reached.
    ASSERT_EQ(Get(elsewhere + "/admin").body, "done");
    // However this machine is spelt, a server elsewhere does not reach it by a redirect.
    for (const std::string& local :
         {std::string("http://[::ffff:127.0.0.1]"), std::string("http://0.0.0.0"), std::string("http://localhost.")}) {
        std::string admin = server.Url("/admin");
        admin.replace(0, admin.rfind(':'), local);
        server.On(elsewhere + "/to" + local, {.status = 302, .headers = {{"Location", admin}}});
    }
    const WebResponse refused = Get(elsewhere + "/in");
    EXPECT_EQ(refused.result, Result::ConnectionError);
    EXPECT_THAT(refused.error, testing::HasSubstr("is not followed: " + server.Url("/admin")));
    // This machine is not taken past the proxy, so going elsewhere from it ends before any request: it cannot be
    // seen to be refused here, only to fail.
    EXPECT_EQ(Get(server.Url("/away")).result, Result::ConnectionError);
    for (const char* local : {"http://[::ffff:127.0.0.1]", "http://0.0.0.0", "http://localhost."}) {
        const WebResponse refused = Get(elsewhere + "/to" + local);
        EXPECT_EQ(refused.result, Result::ConnectionError) << local;
        EXPECT_THAT(refused.error, testing::HasSubstr("is not followed: " + std::string(local))) << local;
    }
    proxy ? ::setenv("http_proxy", proxy->c_str(), 1) : ::unsetenv("http_proxy");
    // The admin page once, and never by way of a redirect.
    const auto requests = server.TakeRequests();
    EXPECT_EQ(std::ranges::count(requests, "/admin", &support::HttpRequest::path), 0);
    // This one is the direct request that was asserted at the start.
    EXPECT_EQ(std::ranges::count(requests, elsewhere + "/admin", &support::HttpRequest::path), 1);
    EXPECT_EQ(std::ranges::count(requests, elsewhere + "/in", &support::HttpRequest::path), 1);
}

TEST(Url, AnAddressKeepsTheTrustOfItsOrigin) {
    struct Case {
        const char* origin;
        const char* address;
        bool keeps;
    };
    // From elsewhere, no address may lead to this machine or its files, even when both ends use
    // HTTPS. HTTPS, files and this machine may not lead to plain HTTP elsewhere. A file may lead
    // to another file or to HTTPS elsewhere, but not to a server on this machine, nor such a
    // server to a file.
    for (const auto& [origin, address, keeps] : {
             Case{"https://a.test/v", "HTTPS://b.test/r", true},
             Case{"https://a.test/v", "http://b.test/r", false},
             Case{"https://a.test/v", "file:///srv/r", false},
             Case{"https://a.test/v", "/srv/r", false},
             Case{"https://a.test/v", "http://127.0.0.1:8/admin?do=1", false},
             Case{"https://a.test/v", "https://localhost/admin", false},
             Case{"https://a.test/v", "https://[::ffff:127.0.0.1]/admin", false},
             Case{"https://a.test/v", "https://0.0.0.0:8/admin", false},
             Case{"https://a.test/v", "https://localhost./admin", false},
             Case{"https://a.test/v", "file://localhost/srv/r", false},
             Case{"file:///srv/v", "file://a.test/srv/r", false},
             Case{"http://a.test/v", "http://2130706433/admin", false},
             Case{"http://[::ffff:127.0.0.1]:8/v", "http://127.1:9/r", true},
             Case{"file:///srv/v", "/srv/r", true},
             Case{"file:///srv/v", "https://b.test/r", true},
             Case{"file:///srv/v", "http://localhost/r", false},
             Case{"http://127.0.0.1:8/v", "http://localhost:9/r", true},
             Case{"http://127.0.0.1:8/v", "https://b.test/r", true},
             Case{"http://127.0.0.1:8/v", "http://b.test/r", false},
             Case{"http://127.0.0.1:8/v", "file:///srv/r", false},
             Case{"https://127.0.0.1:8/v", "http://127.0.0.1:8/r", false},
             Case{"http://a.test/v", "http://b.test/r", true},
             Case{"http://a.test/v", "http://[::1]/r", false},
             Case{"http://a.test/v", "ftp://b.test/r", false},
         })
        EXPECT_EQ(KeepsTrust(origin, address), keeps) << origin << " -> " << address;
}

TEST(Url, EverySpellingOfThisMachineIsThisMachine) {
    for (const char* url : {"http://127.1/", "http://2130706433/", "http://0x7f000001/", "http://0177.0.0.1/",
                            "http://0.0.0.0/", "http://0/", "http://[::]/", "http://[0:0:0:0:0:0:0:1]/",
                            "http://[::ffff:127.0.0.1]/", "http://[::ffff:7f00:2]/", "http://localhost./",
                            "http://LocalHost:8/", "http://a.localhost./", "https://u:p@127.0.0.1/"})
        EXPECT_TRUE(IsLoopback(url)) << url;
    for (const char* url :
         {"http://127.0.0.1.a.test/", "http://128.0.0.1/", "http://[::2]/", "http://[::ffff:8.8.8.8]/",
          "http://localhost.a.test/", "http://127.0.0.1@a.test/", "http://0.0.0.1/", ""})
        EXPECT_FALSE(IsLoopback(url)) << url;
}

TEST(Url, AFileAddressNamesAPathOnThisMachineOnly) {
    EXPECT_EQ(PathOfAddress("file:///srv/r?h=1"), "/srv/r");
    EXPECT_EQ(PathOfAddress("file://localhost/srv/r"), "/srv/r");
    EXPECT_EQ(PathOfAddress("FILE:///srv/r"), "/srv/r");
    for (const char* url : {"file://a.test/srv/r", "file://srv/r", "file:/srv/r", "file:srv", "srv/r"})
        EXPECT_EQ(PathOfAddress(url), std::nullopt) << url;
}

TEST(Url, OnlyHttpsThisMachineAndFilesAreTamperProof) {
    for (const char* url :
         {"HTTPS://a.test/", "http://127.0.0.1:80/x", "http://localhost", "http://[::1]/", "file:///a"})
        EXPECT_TRUE(IsTamperProof(url)) << url;
    // An address without a scheme, or an empty one, does not count either.
    for (const char* url : {"http://a.test/", "http://127.0.0.1.a.test/", "http://127.0.0.1@a.test/", "a.test", ""})
        EXPECT_FALSE(IsTamperProof(url)) << url;
}

}  // namespace
