#include <filesystem>

#include "engine/core/Files.h"
#include "engine/net/Url.h"
#include "engine/net/Web.h"
#include "support/HttpServer.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;
using Result = WebResponse::Result;

Routine Keep(WebRequest request, std::optional<WebResponse>* answer) {
    *answer = co_await Fetch(std::move(request));
}

class WebTest : public World {
protected:
    WebResponse Send(WebRequest request) {
        std::optional<WebResponse> answer;
        const RoutineHandle routine = StartDetached(Keep(std::move(request), &answer));
        EXPECT_FALSE(answer) << "answered in the frame of the request";
        EXPECT_TRUE(RunUntil([&] { return answer.has_value(); }));
        routine.Stop();
        return answer.value_or(WebResponse());
    }
    WebResponse Get(std::string url, double timeout = 0) { return Send(WebRequest(std::move(url), timeout)); }

    HttpServer server;
};

TEST_F(WebTest, CarriesMethodsHeadersAndBytes) {
    server.On("/echo", [](const HttpRequest& request) {
        return HttpReply{200, request.method + request.body, {{"X-Token", "t"}}};
    });
    WebRequest post = WebRequest::Post(server.Url("/echo"), std::string("a\0b", 3), "application/json");
    post.headers.emplace_back("Sign", "s");
    const WebResponse answer = Send(post);
    EXPECT_EQ(answer.body, std::string("POSTa\0b", 7));
    EXPECT_EQ(answer.Header("x-token"), "t");
    const HttpRequest seen = server.TakeRequests().at(0);
    EXPECT_EQ(seen.headers.at("content-type"), "application/json");
    EXPECT_EQ(seen.headers.at("sign"), "s");

    WebRequest head(server.Url("/echo"));
    head.method = "HEAD";
    EXPECT_EQ(Send(head).Header("Content-Length"), "4");

    post.headers.emplace_back("Evil", "x\r\nHost: other");
    EXPECT_EQ(Send(post).result, Result::ConnectionError);
}

TEST_F(WebTest, TellsConnectionErrorsFromHttpErrors) {
    server.On("/cut", {.body = "0123456789", .cutAfter = 4});
    server.On("/silent", {.silent = true});
    server.On("/local", {.status = 302, .headers = {{"Location", "file:///etc/passwd"}}});

    const WebResponse missing = Get(server.Url("/missing"));
    EXPECT_EQ(missing.result, Result::HttpError);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "not found");
    for (const std::string& url : {server.Url("/cut"), server.Url("/silent"), server.Url("/local"),
                                   std::string("http://127.0.0.1:1/"), std::string(), FileAddress(scratch / "none")}) {
        const WebResponse answer = Get(url, 0.1);
        EXPECT_EQ(answer.result, Result::ConnectionError) << url;
        EXPECT_NE(answer.error, "") << url;
    }
}

TEST_F(WebTest, FollowsRedirectsOnlyWhenAsked) {
    server.On("/old", {.status = 302, .body = "moved", .headers = {{"Location", "/new"}}});
    server.On("/new", {.body = "here"});
    WebRequest request(server.Url("/old"));
    EXPECT_EQ(Send(request).body, "here");
    request.followRedirects = false;
    EXPECT_EQ(Send(request).redirectUrl, server.Url("/new"));
}

TEST_F(WebTest, ADownloadResumesOrStartsAgainAndAnErrorPageLeavesTheFile) {
    WebRequest request(server.Url("/file"));
    request.downloadPath = scratch / "file";
    request.rangeStart = 4;
    std::int64_t received = 0;
    request.onProgress = [&](std::int64_t bytes, std::int64_t) { received = bytes; };
    ReplaceFile(request.downloadPath, "abcd?");

    EXPECT_EQ(Send(request).status, 404);
    server.On("/file", {.body = "0123456789"});
    EXPECT_TRUE(Send(request).Succeeded());
    EXPECT_EQ(ReadFile(request.downloadPath), "abcd456789");
    EXPECT_EQ(received, 6);

    server.On("/file", {.body = "0123456789", .ignoresRange = true});
    EXPECT_TRUE(Send(request).Succeeded());
    EXPECT_EQ(ReadFile(request.downloadPath), "0123456789");

    request.downloadPath = "/dev/full";
    EXPECT_EQ(Send(request).result, Result::DataError);
}

// The link takes the folder's place after the request has gone, as a check made before it would not see.
TEST_F(WebTest, ADownloadFollowsNoLinkThatIsPlantedWhileItWaits) {
    namespace fs = std::filesystem;
    const std::string data = scratch / "data";
    for (const std::int64_t rangeStart : {0, 2}) {
        ReplaceFile(data + "/cache/file", "ab");
        ReplaceFile(scratch / "outside/file", "ab");
        server.On("/file", [&](const HttpRequest&) {
            fs::remove_all(data + "/cache");
            fs::create_directory_symlink(scratch / "outside", data + "/cache");
            return HttpReply{.body = "0123456789"};
        });
        WebRequest request(server.Url("/file"));
        request.downloadPath = data + "/cache/file";
        request.downloadInside = data;
        request.rangeStart = rangeStart;
        EXPECT_EQ(Send(request).result, Result::DataError) << rangeStart;
        EXPECT_EQ(ReadFile(scratch / "outside/file"), "ab") << rangeStart;
        fs::remove(data + "/cache");
    }
}

TEST_F(WebTest, ReadsFileAddressesOfAnySizeAndName) {
    for (const std::string& content : {std::string(), std::string(3 << 20, 'x')}) {
        ReplaceFile(scratch / "a b%41?.dat", content);
        const WebResponse answer = Get(FileAddress(scratch / "a b%41?.dat") + "?p=1");
        EXPECT_TRUE(answer.Succeeded());
        EXPECT_TRUE(answer.body == content);
    }
}

TEST_F(WebTest, RefusesAnUntrustedCertificate) {
    HttpServer secure(HttpServer::Scheme::Https);
    secure.On("/", {.body = "secret"});
    secure.On("/down", {.status = 302, .headers = {{"Location", server.Url("/")}}});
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
    ASSERT_TRUE(RunUntil([&] { return !server.TakeRequests().empty(); }));
    EXPECT_TRUE(IsWebBusy());
    DestroyNow(owner);
    EXPECT_FALSE(IsWebBusy());
    Restart();
    EXPECT_FALSE(answer);
}

TEST(Url, OnlyHttpsThisMachineAndFilesAreTamperProof) {
    for (const char* url :
         {"HTTPS://a.test/", "http://127.0.0.1:80/x", "http://localhost", "http://[::1]/", "file:///a"})
        EXPECT_TRUE(IsTamperProof(url)) << url;
    for (const char* url : {"http://a.test/", "http://127.0.0.1.a.test/", "http://127.0.0.1@a.test/", "a.test", ""})
        EXPECT_FALSE(IsTamperProof(url)) << url;
}

}  // namespace
