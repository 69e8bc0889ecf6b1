/*
 * Drives login, purchases, ads and analytics against a local HTTP server, then compares the
 * replies a script receives and the requests the server records with exact text. Lua code or a C++
 * task starts routines, Settle runs until none is left, and the results are taken afterwards.
 * Taking also empties the record, so an index such as at(0) counts from the previous take. Backend
 * holds the server, the signature check and the login; Receiver builds on it with an RSA key pair
 * and reads back the posted events.
 */
#include "engine/core/Files.h"
#include "engine/core/Process.h"
#include "engine/core/Routines.h"
#include "engine/core/Strings.h"
#include "engine/crypto/Crypto.h"
#include "services/ServicesFixture.h"
#include "services/analytics/EventTrackers.h"
#include "services/sdk/AdManager.h"
#include "services/sdk/Core.h"
#include "services/sdk/HttpRestful.h"
#include "services/sdk/IAPManager.h"
#include "support/HttpServer.h"

namespace {

using namespace engine;
using namespace services::Corvane;
using namespace support;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;
using testing::Not;
using testing::StartsWith;

/// Refuses every second payment.
struct TestPlatform : Platform {
    // The 7 has to come back unchanged from Core::Init, which LogIn checks.
    Task<int> Init() override { co_return 7; }
    Task<GetOpenIdResult> GetOpenId() override { co_return {Success(""), "open-1"}; }
    LaunchOption GetLaunchOption() override {
        LaunchOption launch;
        // The login test expects this entry as the channel "from=ad", and the action report
        // repeats it as its query object.
        launch.query = {{"from", "ad"}};
        launch.scene = 1001;
        return launch;
    }
    SystemInfo GetSystemInfo() override {
        SystemInfo device;
        // Scripts see just the number of this text: os_version is expected to be "14".
        device.system = "Android 14 beta";
        device.platform = "ANDROID";
        return device;
    }
    Task<OperationResult> RequestPay(std::string, int, std::string zone) override { return Pay(zone); }
    Task<OperationResult> JustPay(int, std::string, std::string zone, bool, std::string, std::string, bool) override {
        return Pay(zone);
    }
    // Waits a frame before answering, so a payment ends after the call that began it. The counter
    // goes up first: payment 1 gives 1 % 2 == 1 and succeeds, payment 2 gives 0 and fails with
    // code 5.
    Task<OperationResult> Pay(std::string zone) {
        co_await NextFrame();
        co_return ++payments % 2 == 1 ? Success("zone " + zone) : Failure("no funds", 5);
    }

    // Shared by RequestPay and JustPay, so the order of payments within a test decides which of
    // them succeed.
    int payments = 0;
};

// Bridges a task to a plain variable. The task is taken by value, so the coroutine frame owns it,
// but the result is a bare pointer whose target must outlive the routine.
template <class T>
Routine Store(Task<T> task, std::optional<T>* result) {
    *result = co_await task;
}

class Backend : public ServicesFixture {
protected:
    // The server member is already running when this body starts, so its address can be used. The
    // loopback number is replaced by a name under game.localhost so that the address falls within
    // BackendDomain. The login reply delivers the token in a header, not in the body, and IsSigned
    // expects that same token.
    Backend() {
        Set("BackendBaseUrl", ReplaceAll(server.Url(), "127.0.0.1", "api.game.localhost"));
        Set("BackendDomain", "game.localhost");
        Set("NoncePrefix", "n-");
        Set("debug", true);
        server.On("/default/login/reqLogin",
                  HttpReply{.body = R"({"code":0,"data":{"userId":42,"nickname":"Bao","extra":1}})",
                            .headers = {{"flq_token", "Token9"}}});
    }

    /// The backend's own check: it knows the key and the token, and sorts by its own rule.
    static bool IsSigned(const HttpRequest& request) {
        // A copy, because operator[] may insert. A header that was not sent reads as an empty
        // text, and the comparison then simply fails.
        auto headers = request.headers;
        std::vector<std::string> texts{headers["appid"], headers["openid"], headers["timestamp"], headers["nonce"],
                                       "KeyZ",           "Token9"};
        // Case is ignored for the order but kept in the joined text. "app" therefore comes before
        // "KeyZ", while a plain byte order would put the capital K first and give another digest.
        std::ranges::sort(texts, {}, ToLower);
        return headers["sign"] == Md5(Join(texts, ""));
    }

    // The body is the same whether or not the signature holds; the status alone tells them apart.
    // The handler keeps its own copy of the body, since it runs after this call has returned.
    void Answer(const std::string& path, const std::string& body) {
        server.On(path, [body](const HttpRequest& request) { return HttpReply{IsSigned(request) ? 200 : 401, body}; });
    }

    template <class T>
    T Await(Task<T> task) {
        // Lives on this stack frame while Store writes to it, so Settle must come before the
        // return. If the task never finished, value() throws instead of handing back a made-up
        // result.
        std::optional<T> result;
        StartDetached(Store(std::move(task), &result));
        Settle();
        return result.value();
    }

    // Waits for all routines, not just the latest, so a request that is meant to stay open must
    // not be followed by this until something ends it.
    void Settle() {
        EXPECT_TRUE(RunUntil([] { return The<Routines>().RunningCount() == 0; }));
    }

    std::string Do(const std::string& code) {
        lua->DoString(code);
        Settle();
        return TakeReplies();
    }

    // Core::Init has to come first, since it supplies the platform whose open id and launch
    // options the login request carries.
    void LogIn() {
        EXPECT_EQ(Await(Core::Init({"app", "KeyZ", "from", "", "", "", std::make_shared<TestPlatform>()})), 7);
        EXPECT_EQ(Do("Manager:CoreLogin()"), "ok |login||");
    }

    HttpServer server;
};

// Replies are read without Settle, which proves that they arrive within the calls themselves.
// RequestPay adds none to the list, and GetServerUUID answers "ok" with an empty value.
TEST_F(Backend, WithoutAnAdapterOrAnAddressOperationsFailAtOnce) {
    Set("BackendBaseUrl", "");
    lua->DoString(R"(
        Manager:CoreLogin() Manager:QueryProducts() Manager:GetServerUUID() Manager:RequestPay("gem", 1)
        Script.CSToLua.FLQ.CorvaneManager.mRewardVideoAdPlayFail = Noting("ad ")
        Manager:ShowRewardedVideoAd("shop", "coins"))");
    EXPECT_EQ(TakeReplies(), "fail |login||Corvane未初始化, fail |queryShop||, ok |serverUUID||, ad shop|coins");
    EXPECT_THAT(TakeErrors(), ElementsAre("Corvane未初始化"));
    EXPECT_FALSE(IsWebBusy());
}

TEST_F(Backend, ScriptsDriveEveryOperationOverSignedRequests) {
    LogIn();
    EXPECT_EQ(Evaluate(*lua, "return Information.UID, Information.Channel, Information.SystemInfo.os_version"),
              "42 from=ad 14");
    const HttpRequest login = server.TakeRequests().at(0);
    // The login is what brings the token, so its own request goes out without a signature.
    EXPECT_THAT(login.headers, Not(Contains(Key("sign"))));
    EXPECT_THAT(login.headerNames, Contains("content-type"));
    EXPECT_THAT(login.body,
                StartsWith(R"({"openid":"open-1","channel":"from=ad","nickname":"","headicon":"",)"
                           R"("launchOption":"{\"query\":{\"from\":\"ad\"},\"scene\":1001.0,\"chatType\":null,)"));
    // The launch options travel as JSON inside a JSON string. Parsing the body removes one level
    // of escaping, and the remainder must equal what a script is given, character for character.
    EXPECT_EQ(Evaluate(*lua, "return Manager:GetLaunchOptionsJsonData()"),
              TryParseJson(login.body).value()["launchOption"].ToText());

    Answer("/xyx/basic/reqFenxiang", R"({"code":0,"data":[{"shareid":3},{"shareid":5}]})");
    // The space after "code": here, and the code placed after the data in the next answer, check
    // that replies are parsed and not matched as text.
    Answer("/default/product/getProductList", R"({"code": 0, "data":[{"productId":"a"},{"productId":"b"}]})");
    Answer("/default/product/getUserOrders", R"({"data":{"paidList":[{"orderId":"o1"}]},"code":0})");
    Answer("/default/product/finishOrder", R"({"code":0})");
    Answer("/game/wechat", "server 7");
    // The rows run in order and share one payment counter: the four payments are numbers 1 to 4,
    // hence success, failure, success, failure. On failure RequestPay puts the message in the
    // first field, while JustPay puts the code there and the message second. Share id 0 yields a
    // failure for both listed ids, 3 and 5.
    const std::pair<const char*, const char*> cases[] = {
        {"GetShareContent(5)", "ok |shareContent|5|"},
        {"GetShareContent(0)", "fail |shareContent|3|, fail |shareContent|5|"},
        {"QueryProducts()", "ok |queryShop||, ok |queryShop||"},
        {"QueryPendingOrder()", "ok |queryPay|o1|"},
        {"ConfirmPurchase('o1')", "ok |confirmPay|o1|"},
        {"GetServerUUID()", "ok |serverUUID|server 7|"},
        {"RequestPay('gem', 2)", "ok |pay|gem|zone 1"},
        {"RequestPay('gem', 2)", "fail |pay|no funds|"},
        {"JustPay(1, 'no', '9', false, '', '', true)", "ok |pay||zone 9"},
        {"JustPay(1, 'no', '9', false, '', '', true)", "fail |pay|5|no funds"},
    };
    for (const auto& [call, replies] : cases)
        EXPECT_EQ(Do(fmt::format("Manager:{}", call)), replies) << call;
    // The requests were last taken right after the login, so the first one here is
    // GetShareContent(5), the first signed call.
    EXPECT_EQ(server.TakeRequests().at(0).headers.at("nonce"), Md5("n-2"));

    // Both calls run in one chunk, so the second starts while the first is still waiting. One is
    // refused as a repeat and the other completes; the order of the two replies is left open.
    const std::string both = Do("Manager:QueryPendingOrder() Manager:QueryPendingOrder()");
    EXPECT_THAT(
        both, testing::AllOf(HasSubstr("fail |queryPay|查询待处理订单失败:重复查询|"), HasSubstr("ok |queryPay|o1|")));
    // Checked after all the operations, so it covers the log of signing, replies and failures
    // alike.
    for (const std::string& line : TakeLog())
        EXPECT_THAT(line, Not(testing::ContainsRegex("KeyZ|Token9")));
}

TEST_F(Backend, RefusalsAndBrokenRepliesAreFailures) {
    LogIn();
    // Covers a refusal in three layouts, an empty reply, JSON cut short, a page that is not JSON,
    // data of the wrong kind, and top-level values that are not objects.
    for (const std::string body : {R"({"code":3,"msg":"no"})", R"( {"msg":"no","code":3})", R"({"msg":[],"code":3})",
                                   "", R"({"code":0,"da)", "<html>", R"({"code":0,"data":"text"})", "[]", "null"}) {
        // The wildcard takes over the login path as well, so signing in again fails below.
        Answer("/*", body);
        EXPECT_EQ(Do("Manager:ConfirmPurchase('o')"), "fail |confirmPay|o|" + body);
        // Two calls but one reply: without a readable list GetShareContent has no ids to report on
        // and stays silent.
        EXPECT_EQ(Do("Manager:QueryProducts() Manager:GetShareContent(0)"), "fail |queryShop||") << body;
        EXPECT_THAT(Do("Manager:CoreLogin()"), StartsWith("fail |login||")) << body;
        EXPECT_FALSE(Await(AdTracking::ReportAction(AdTracking::Action::KeyAction)).success) << body;
        EXPECT_EQ(Await(IAP::IAPManager::PlaceOrder<int>("gem", 1)).message, "下单失败:" + body);
        // Saving is judged more loosely than the rest: it fails for the three bodies with code 3,
        // yet an empty reply or "<html>" counts as saved. The qualified name is needed because the
        // unqualified one finds the matcher from testing.
        EXPECT_EQ(Await(Core::SaveUserData("saved")).success, !engine::Contains(body, "\"code\":3")) << body;
    }
}

TEST_F(Backend, AReplyOfAMegabyteIsReadWhole) {
    LogIn();
    // The finished array has 3 * 350,000 + 1 = 1,050,001 bytes, just over 2^20 and well under the
    // 4,194,304 at which a reply is cut off.
    std::string empties = "[{}";
    for (int i = 1; i < 350'000; ++i)  // which took minutes to read, in a frame
        empties += ",{}";
    // A bare array lacks the object with code and data, so it is refused despite being valid JSON;
    // the next answer wraps the same array and is accepted.
    Answer("/*", empties + "]");
    EXPECT_EQ(Do("Manager:QueryProducts()"), "fail |queryShop||");
    Answer("/*", R"({"code":0,"data":)" + empties + "]}");
    EXPECT_EQ(Await(Core::SaveUserData("saved")).success, true);
}

TEST_F(Backend, OrdersAndReportsCarryTheLoginState) {
    LogIn();
    Answer("/default/product/createOrder", R"({"code":0,"data":{"orderId":"o2","param":8}})");
    Answer("/default/put/v2/reportWX", R"({"code":0,"data":1})");
    // Drops the login request so that the order is at index 0 below.
    server.TakeRequests();
    const auto order = Await(IAP::IAPManager::PlaceOrder<int>("gem", 3));
    EXPECT_TRUE(order.success && order.orderId == "o2" && order.param == 8);
    EXPECT_TRUE(Await(AdTracking::ReportAction(AdTracking::Action::KeyAction)).success);
    // The quote in the id must arrive escaped in the body. No answer is set for this call, as just
    // the recorded request matters.
    Do(R"(Information.AppId = 'a"b' Manager:GetServerUUID())");

    const auto requests = server.TakeRequests();
    EXPECT_EQ(requests.at(0).body, R"({"openid":"open-1","productId":"gem","productNum":3,"paymentMode":51})");
    EXPECT_EQ(requests.at(1).body, R"({"uid":"42","event_type":25,"query":{"from":"ad"}})");
    EXPECT_EQ(requests.at(2).body, R"({"appid":"a\"b"})");
}

// Status 307 makes the client repeat the POST at the new address. "/near" stays on the same host
// and keeps its signature, whereas "/away" leads to the loopback number, outside the domain, and
// must lose it.
TEST_F(Backend, SigningHeadersReachOnlyTheBackend) {
    LogIn();
    server.On("/away", HttpReply{.status = 307, .headers = {{"Location", server.Url("/end")}}});
    server.On("/near", HttpReply{.status = 307, .headers = {{"Location", "/end"}}});
    server.On("/end", HttpReply{});
    const auto arrivesSigned = [&](const std::string& url) {
        HttpRestful::Instance().Post(url, "{}", nullptr);
        Settle();
        const HttpRequest last = server.TakeRequests().back();
        EXPECT_EQ(last.path, "/end");
        return last.headers.contains("sign") || last.headers.contains("appid");
    };
    EXPECT_TRUE(arrivesSigned(HttpRestful::BackendUrl("/near")));
    EXPECT_FALSE(arrivesSigned(HttpRestful::BackendUrl("/away")));
    // The domain appears at the end of this address but in the query, so the decision has to rest
    // on the host alone.
    EXPECT_FALSE(arrivesSigned(server.Url("/end?x=.game.localhost")));
    Set("BackendDomain", "");
    EXPECT_FALSE(arrivesSigned(HttpRestful::BackendUrl("/end")));
}

TEST_F(Backend, ARequestThatCannotBeMadeOrFinishedIsAnsweredOnce) {
    // The doubled backslashes leave the escapes for Lua to turn into a line break, which no header
    // value may contain. The id is reset in the same chunk, so the failure also shows that the
    // headers are composed during the call.
    EXPECT_THAT(Do("Information.AppId = 'a\\r\\nX: y' Manager:QueryProducts() Information.AppId = ''"),
                "fail |queryShop||");
    EXPECT_THAT(server.TakeRequests(), testing::IsEmpty());

    server.On("/*", HttpReply{.silent = true});
    lua->DoString("Manager:QueryProducts()");
    // The request is still open on a silent server. Removing the owner must end it with one
    // failure, which the empty Do then collects.
    Destroy(HttpRestful::Instance().Owner());
    EXPECT_EQ(Do(""), "fail |queryShop||");

    HttpServer untrusted(HttpServer::Scheme::Https);
    untrusted.On("/*", HttpReply{.body = "{}"});
    Set("BackendBaseUrl", untrusted.Url());
    EXPECT_THAT(Do("Manager:ConfirmPurchase('o')"), testing::MatchesRegex("fail .*certificate.*"));
}

TEST_F(Backend, NothingOfTheBackendsTravelsByPlainHttpToAnotherMachine) {
    // Its answer is a success, so a request that slipped through would show up as an "ok" reply as
    // well as in the list of targets.
    HttpServer proxy;  // the way to the other machine
    proxy.On("/*", HttpReply{.body = R"({"code":0,"data":[]})"});
    setenv("http_proxy", proxy.Url().c_str(), 1);
    // Either spelling could exempt hosts from the proxy and hide a request from this test.
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    LogIn();
    Set("BackendBaseUrl", "http://api.game.example");
    Set("BackendDomain", "game.example");
    EXPECT_EQ(Do("Manager:QueryProducts() Manager:ConfirmPurchase('o')"),
              "fail |queryShop||, fail |confirmPay|o|The backend is reached only over HTTPS");
    server.On("/plain", HttpReply{.status = 302, .headers = {{"Location", "http://api.game.example/away"}}});
    Set("BackendBaseUrl", server.Url());
    Set("BackendDomain", "");
    HttpRestful::Instance().Post(server.Url("/plain"), "{}", nullptr);  // not the backend's, so unsigned
    HttpRestful::Instance().Get("http://elsewhere.example/time", nullptr);
    Settle();
    // The environment belongs to the whole process, so the variable must be gone before later
    // tests run.
    unsetenv("http_proxy");
    std::vector<std::string> reached;
    // A client asks a proxy with the full address as target, so the list tells hosts apart.
    for (const HttpRequest& request : proxy.TakeRequests())
        reached.push_back(request.target);
    EXPECT_THAT(reached,
                testing::UnorderedElementsAre("http://api.game.example/away", "http://elsewhere.example/time"));
}

TEST_F(Backend, AnEndlessOrStalledReplyIsAFailure) {
    LogIn();
    Set("BackendStallTimeout", 1);
    Set("BackendTimeout", 2);
    server.On("/default/product/getProductList", HttpReply{.body = std::string(1 << 16, ' '), .endless = true});
    server.On("/default/product/finishOrder", HttpReply{.silent = true});
    for (int i = 0; i < 4; ++i)
        lua->DoString("Manager:QueryProducts()");
    lua->DoString("Manager:ConfirmPurchase('o')");
    Settle();
    // Each is read on a thread of its own, so they end in any order
    const std::string taken = TakeReplies();
    std::vector<std::string> replies;
    for (const std::string_view reply : Split(taken, ", "))
        replies.emplace_back(reply);
    const std::string products = "fail |queryShop||";
    EXPECT_THAT(replies,
                testing::UnorderedElementsAre(products, products, products, products,
                                              testing::MatchesRegex("fail \\|confirmPay\\|o\\|.*(slow|timed out).*")));
    // This is 128 << 20 bytes, or 32 MiB for each of the four replies. That is eight times the
    // limit on a reply, leaving room for data sent but not yet read.
    EXPECT_LT(server.EndlessBytesSent(), std::size_t{4} * 32 << 20);
    EXPECT_THAT(TakeLog(), testing::Contains(HasSubstr("longer than 4194304 bytes")));
}

TEST_F(Backend, AScriptThatAlwaysTriesAgainDoesNotHoldUpQuitting) {
    server.On("/*", HttpReply{.silent = true});
    Do("tries = 0 Manager:SetCommonResultListenerCallBack(nil, function() tries = tries + 1 Manager:QueryProducts() "
       "end)");
    // Run directly and not through Do, which would wait on a server that never answers.
    lua->DoString("Manager:QueryProducts()");
    The<Scene>().Find("HttpRestful")->MoveFirst();
    Restart();
    // Ending the open request may call the failure function, which asks again. One such round is
    // accepted; a second would mean that the new request was started and failed in turn.
    EXPECT_LE(lua->Global("tries").AsInteger(), 1);
}

TEST_F(Backend, AnAdCallsTheSlotOfItsOutcome) {
    struct TestAd : Ad::RewardedVideoAd {
        // The tag picks the outcome: "whole" gives {true, true}, "half" gives {true, false} and
        // "broken" gives {false, false}.
        Task<Ad::ShowResult> show(Ad::ShowOption option) override {
            co_return {option.tag != "broken", option.tag == "whole"};
        }
    };
    Ad::AdManager::SetRewardedVideoAd(std::make_shared<TestAd>());
    // Slots that should stay quiet share the "other " note, so a call to a wrong one, or to a
    // second one for the same ad, would change the text.
    EXPECT_EQ(Do(R"(
        local other = Noting("other ")
        Manager:SetRewardVideoCallBack(other, other, other, other, Noting("failed "), Noting("closed "), other, Noting("reward "))
        for _, flag in ipairs({"whole", "half", "broken"}) do Manager:ShowRewardedVideoAd("p", flag) end)"),
              "reward p|whole, closed p|half, failed p|broken");
}

class Receiver : public Backend {
protected:
    Receiver() {
        RunProcess({"openssl", "genrsa", "-out", scratch / "private.pem", "2048"}, true);
        Set("EncryptPublicKey", RunProcess({"openssl", "rsa", "-in", scratch / "private.pem", "-pubout"}).output);
        Set("AnalyticsReceiverUrl", server.Url("/events"));
        // The blanks around the number must not upset its reading. The value lies far ahead of the
        // present, so an event time close to it can only stem from the server.
        server.On("/default/gm/getServerTime", HttpReply{.body = " 4000000000000 "});
        server.On("/events", HttpReply{});
    }

    /// What has been posted once the client's interval is over, decrypted by the openssl command.
    ValueList Collect() {
        // Routines under way finish first, then the step lets the client's interval pass, and the
        // second Settle waits for the posts it set off.
        Settle();
        world->Step(services::AnalyticsClient::DefaultInterval * 2);
        Settle();
        ValueList events;
        for (const HttpRequest& request : server.TakeRequests()) {
            if (request.path != "/events")
                continue;
            const Value body = ParseJson(request.body, "batch");
            // A batch without a payload is read as it stands, so events posted unencrypted are
            // found too.
            const Value batch = body["payload"].IsNull() ? body["events"] : Decrypt(body);
            events.insert(events.end(), batch.AsList().begin(), batch.AsList().end());
        }
        return events;
    }

    // Undoes the two layers: the private key unwraps the AES key, and that key with the batch's iv
    // opens the payload. The openssl command reads the parts from files and wants key and iv as
    // hex, so 16 key bytes become 32 digits.
    Value Decrypt(const Value& body) {
        for (const char* part : {"key", "payload"})
            ReplaceFile(scratch / part, FromBase64(body[part].AsString()));
        const auto key =
            RunProcess({"openssl", "pkeyutl", "-decrypt", "-inkey", scratch / "private.pem", "-in", scratch / "key"});
        return ParseJson(RunProcess({"openssl", "aes-128-cbc", "-d", "-K", ToHex(key.output), "-iv",
                                     ToHex(FromBase64(body["iv"].AsString())), "-in", scratch / "payload"})
                             .output,
                         "payload");
    }

    // Tracked events are listed by name and others by type, so a "track" named "level" gives
    // "level" and a "user_set" gives "user_set".
    static std::vector<std::string> Names(const ValueList& events) {
        std::vector<std::string> names;
        for (const Value& event : events)
            names.push_back(event[event["#type"] == Value("track") ? "#event_name" : "#type"].ToText());
        return names;
    }
};

TEST_F(Receiver, DecryptsWhatALoginReports) {
    // Two logins are made, but the list below holds the events of one, and its id is 77.
    Do("Manager:InitSDK() Manager:LoginSuccess('qq', '1', 'o') Manager:LoginSuccess('wechat', '77', 'o')");
    lua->DoString(R"(
        Analytics.SetDefaultProperties({a = "super", b = "super", c = "super"})
        Analytics.SetDynamicDefaultProperties(function() return {b = "dynamic", c = "dynamic"} end)
        Analytics.TimeEvent("level"))");
    Run(1s);
    lua->DoString("Analytics.Track('level', {c = 'own'})");

    const ValueList events = Collect();
    // An assertion, not an expectation, because the lines below index into the list.
    ASSERT_THAT(Names(events), ElementsAre("ta_app_install", "ta_app_start", "login", "register", "user_set",
                                           "user_setOnce", "level"));
    EXPECT_EQ(events[3]["#first_check_id"].ToText(), "77");
    const Value& level = events.back();
    EXPECT_EQ(level["#account_id"].ToText(), "77_android_tlvk_official");
    EXPECT_NEAR(level["#time"].AsNumber(), 4e12, 1e6);
    // Each source overrides the one before it: a is set just by the defaults, b is replaced by the
    // dynamic function, and c by the event's own value.
    EXPECT_THAT(ToJson(level["properties"]), HasSubstr(R"("a":"super","b":"dynamic","c":"own")"));
    EXPECT_NEAR(level["properties"]["#duration"].AsNumber(), 1, 0.01);
}

// Of 1,200 events the first 200 are dropped, as are those of the start and the login, which leaves
// e201 to e1200. Refused batches must stay queued for the second Collect to find them.
TEST_F(Receiver, GetsTheNewestEventsAfterAnOutage) {
    server.On("/events", HttpReply{.status = 503});
    Do("Manager:InitSDK() Manager:LoginSuccess('app', '1') for i = 1, 1200 do Analytics.Track('e' .. i) end");
    Collect();
    server.On("/events", HttpReply{});
    const std::vector<std::string> names = Names(Collect());
    ASSERT_EQ(names.size(), services::AnalyticsClient::QueueLimit);
    EXPECT_EQ(names.front() + names.back(), "e201e1200");
}

TEST_F(Receiver, GetsNothingWithoutAKey) {
    Set("EncryptPublicKey", "");
    Do("Manager:InitSDK() Manager:LoginSuccess('app', '1')");
    // Collect would read a plain batch as well, so an empty list means nothing was posted in
    // either form.
    EXPECT_THAT(Collect(), testing::IsEmpty());
}

TEST_F(Receiver, AttributionAddsAnAdShowEventAndAFailingTrackerEndsTheCall) {
    Set("AttributionUrl", server.Url("/events"));
    Analytics::AnalyticsManager::AddEventTracker(std::make_shared<Analytics::AttributionEventTracker>());
    Do("Analytics.SetUserId('') Analytics.TrackFirst('VideoAdEnded', {adUnitId = 'u'}) Analytics.CreateRole('cook')");
    EXPECT_THAT(Names(Collect()),
                ElementsAre("user_setOnce", "mp_register", "VideoAdEnded", "ad_show", "mp_create_role"));

    auto& trackers = The<Analytics::AnalyticsManager>().Trackers;
    // Placed ahead of the attribution tracker, so the error raised in the first tracker keeps the
    // second from being reached, and neither posts the event.
    trackers.insert(trackers.begin(), std::make_shared<Analytics::ReceiverEventTracker>());
    lua->DoString("Analytics.SetDynamicDefaultProperties(function() error('broken') end)");
    EXPECT_THAT([&] { lua->DoString("Analytics.Track('lost')"); }, FailsWith("broken"));
    EXPECT_THAT(Collect(), testing::IsEmpty());
}

}  // namespace
