#pragma once

#include <string>
#include <vector>

/// What the SDK's operations answer, and the records in those answers.
namespace services::Corvane {

struct OperationResult {
    bool success = false;
    int code = -1;  ///< 0 after a success, the backend's own after a refusal that says why
    std::string message;
};

/// The envelope of the backend's JSON replies. A `code` of 0 is a success.
template <class T>
struct FalqenResp {
    static void Fields(auto& self, auto visit) {
        visit("code", self.code);
        visit("msg", self.msg);
        visit("data", self.data);
    }

    int code = 0;
    std::string msg;
    T data{};
};

struct CityInfo {
    std::string countryName;
    std::string regionName;
    std::string cityName;
    int level = 0;
};

struct LoginData {
    static void Fields(auto& self, auto visit) {
        visit("userId", self.userId);
        visit("nickname", self.nickname);
        visit("headicon", self.headicon);
        visit("data", self.data);
    }

    int userId = 0;
    std::string nickname;
    std::string headicon;
    std::string data;
};

struct ShareContent {
    static void Fields(auto& self, auto visit) {
        visit("shareid", self.shareid);
        visit("title", self.title);
        visit("imageurl", self.imageurl);
    }

    int shareid = 0;
    std::string title;
    std::string imageurl;
};

struct LoginResult : OperationResult {
    std::string data;
};

struct GetOpenIdResult : OperationResult {
    std::string openId;
};

struct GetShareContentResult : OperationResult {
    std::vector<ShareContent> contents;
};

}  // namespace services::Corvane
