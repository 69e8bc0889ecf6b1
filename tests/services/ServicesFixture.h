#pragma once

#include "binding/Module.h"
#include "engine/core/Json.h"
#include "engine/core/Strings.h"
#include "services/Module.h"
#include "support/Scripts.h"
#include "support/World.h"

/// A script state with the services, whose replies it collects in the list `replies`.
class ServicesFixture : public support::World {
protected:
    ServicesFixture() {
        binding::BindEngine(*lua);
        services::Bind(*lua);
        lua->OpenJson();
        lua->DoString(R"(
            Information, Analytics = Corvane.Information, Corvane.Analytics.AnalyticsManager
            Manager = Script.CSToLua.FLQ.CorvaneManager.instance
            replies = {}
            function Noting(prefix)
                return function(...)
                    local ok, reply = pcall(require("cjson").decode, ...)
                    local parts = ok and {reply.platform, reply.flag, reply.data, reply.message} or {...}
                    replies[#replies + 1] = prefix .. table.concat(parts, "|")
                end
            end
            Manager:SetCommonResultListenerCallBack(Noting("ok "), Noting("fail ")))");
    }

    static void Set(std::string_view setting, engine::Value value) {
        engine::The<engine::Environment>().settings.Set(setting, std::move(value));
    }

    std::string TakeReplies() {
        return support::Evaluate(*lua, "local all = table.concat(replies, ', ') replies = {} return all");
    }

    std::shared_ptr<binding::LuaState> lua = binding::LuaState::Create();
};
