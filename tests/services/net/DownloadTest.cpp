#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "services/net/HttpDownLoad.h"
#include "support/HttpServer.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;
using services::HttpDownLoad;

class Downloads : public World {
protected:
    Downloads() {
        Random random(1);
        for (char& byte : content)
            byte = static_cast<char>(random.Next());
    }

    /// "done", "error" or "incomplete".
    std::string Download(HttpReply reply, std::int64_t total, int timeOut = 0, int readWriteTimeOut = 0) {
        server.On("/file", std::move(reply));
        HttpDownLoad download;
        int errors = 0;
        counts.clear();
        download.SetDownloadProgressCallBack([this](int count) { counts.push_back(count); });
        download.SetDownloadExceptionCallBack([&errors] { ++errors; });
        download.DownLoad(server.Url("/file"), path, total, timeOut, readWriteTimeOut);
        EXPECT_TRUE(RunUntil([&] { return download.isStop.load(); }));
        EXPECT_LE(errors + download.isDone, 1);
        return download.isDone ? "done" : errors > 0 ? "error" : "incomplete";
    }

    HttpServer server;
    std::string content = std::string(300'000, 0);
    std::string path = scratch / "new/folder/file";
    std::vector<int> counts;
};

TEST_F(Downloads, ResumeWhereverTheyWereCut) {
    for (const std::size_t cut : {1, 70'000, 100'000})
        EXPECT_EQ(Download({.body = content, .cutAfter = cut}, 300'000), "error");
    const std::size_t kept = ReadFile(path).size();
    EXPECT_GT(kept, 70'000u);
    server.TakeRequests();

    EXPECT_EQ(Download({.body = content}, 0), "done");
    EXPECT_TRUE(ReadFile(path) == content);
    EXPECT_GT(counts.front(), static_cast<int>(kept));
    const auto requests = server.TakeRequests();
    EXPECT_EQ(requests.at(0).method, "HEAD");
    EXPECT_EQ(requests.at(1).headers.at("range"), fmt::format("bytes={}-", kept));

    EXPECT_EQ(Download({.status = 500}, 300'000), "done");
    EXPECT_TRUE(server.TakeRequests().empty());
}

TEST_F(Downloads, StartAgainWhenTheFileCannotBeContinued) {
    for (const auto& [had, ignoresRange] : {std::pair(300, true), {300'001, false}}) {
        ReplaceFile(path, std::string(had, 'x'));
        EXPECT_EQ(Download({.body = content, .ignoresRange = ignoresRange}, 300'000), "done");
        EXPECT_TRUE(ReadFile(path) == content);
    }
}

TEST_F(Downloads, TakeNothingOfAContentThatIsTooLong) {
    ReplaceFile(path, "kept");
    for (const bool ignoresRange : {false, true}) {
        EXPECT_EQ(Download({.body = content + content, .ignoresRange = ignoresRange}, 300'000), "error");
        EXPECT_EQ(ReadFile(path).size(), 4u);
    }
}

TEST_F(Downloads, AreNeverCalledDoneByMistake) {
    EXPECT_EQ(Download({.status = 404, .body = "no"}, 2), "error");
    EXPECT_EQ(Download({.status = 404}, 0), "error");
    EXPECT_EQ(Download({.silent = true}, 5, 50), "error");
    // As a float this fraction is 1.
    EXPECT_EQ(Download({.body = std::string(40'000'000, 'x')}, 40'000'001), "incomplete");
    path = scratch.Path();
    EXPECT_EQ(Download({.body = "x"}, 1), "error");
}

TEST_F(Downloads, AreBoundByWhatWasAskedAndWhatTheDiskCanSpare) {
    const std::size_t endless = std::size_t{1'000'000'000'000'000};  // 10^15
    for (const std::int64_t total : {std::int64_t{0}, std::int64_t{endless}}) {
        EXPECT_EQ(Download({.body = std::string(65536, 'x'), .announcedLength = endless}, total), "error");
        EXPECT_EQ(ReadFile(path), "");
    }
    EXPECT_LT(server.EndlessBytesSent(), std::size_t{64} << 20);
}

TEST_F(Downloads, EndWhenTheBodyTrickles) {
    const std::string trickle = std::string(1000, 'x');
    EXPECT_EQ(Download({.body = trickle, .trickle = 500ms}, 1000, 0, 1000), "error");  // 2 bytes a second
    EXPECT_LT(ReadFile(path).size(), 1000u);
}

TEST_F(Downloads, NeverWriteThroughALink) {
    ReplaceFile(scratch / "outside", "kept");
    std::filesystem::create_directories(scratch / "new/folder");
    std::filesystem::create_symlink(scratch / "outside", path);
    EXPECT_EQ(Download({.body = content}, 300'000), "error");
    EXPECT_EQ(ReadFile(scratch / "outside"), "kept");
}

TEST_F(Downloads, ClearEndsOneThatWaits) {
    server.On("/file", HttpReply{.silent = true});
    HttpDownLoad download;
    download.SetDownloadExceptionCallBack([] { FAIL(); });
    download.DownLoad(server.Url("/file"), path, 10, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return !server.TakeRequests().empty(); }));
    download.Clear();
    EXPECT_FALSE(download.isDone);
}

}  // namespace
