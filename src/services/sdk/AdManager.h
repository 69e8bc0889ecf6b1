#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"

namespace services::Corvane::Ad {

/// The placement and tag of one showing of an ad.
struct ShowOption {
    std::string page;
    std::string tag;
};

/// How a showing ended: whether the ad played and whether the player earned the reward.
struct ShowResult {
    bool played = false;
    bool gotReward = false;
    int code = 0;
    std::string message;
};

/// An ad that the player watches for a reward.
class RewardedVideoAd : public engine::Shared {
public:
    virtual engine::Task<ShowResult> show(ShowOption option) = 0;
};

/// Holds the one rewarded-video ad. The game ships with none.
struct AdManager {
    static void SetRewardedVideoAd(std::shared_ptr<RewardedVideoAd> ad) {
        engine::The<AdManager>().RewardedVideoAdInstance = std::move(ad);
    }

    static engine::Task<ShowResult> showRewardedVideoAd(ShowOption option) {
        if (const std::shared_ptr<RewardedVideoAd> ad = engine::The<AdManager>().RewardedVideoAdInstance)
            co_return co_await ad->show(std::move(option));
        co_return {false, false, -1, "未设置广告实例"};
    }

    std::shared_ptr<RewardedVideoAd> RewardedVideoAdInstance;
};

}  // namespace services::Corvane::Ad
