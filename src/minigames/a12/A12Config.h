#pragma once

#include <vector>

#include "minigames/a12/A12UICell.h"

namespace minigames {

/// `Move` has no rule of its own: such a level ends only by the clock.
enum class TargetEnum { Level, Count, Move, Step };
constexpr std::string_view EnumNames(TargetEnum) {
    return "Level Count Move Step";
}

/// The target of a sliding-merge level (关卡目标), at the root of its template.
class A12LevelConfig final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<A12LevelConfig>& type);
    int TimeoutSeconds() const { return std::max(engine::CeilToInt(Timeout), 0); }

    TargetEnum TargetType = TargetEnum::Level;  ///< 目标类型
    int TargetLevel = 0;                        ///< 目标等级
    int Count = 0;                              ///< 合成数量: how many cells of the target level to produce
    engine::Ref<A12UICell> TargetCell;          ///< 目标餐盘
    int Step = 0;                               ///< 步数: the move that loses; 0 for no limit
    float Timeout = 0;                          ///< 时间限制(秒); 0 for no limit
};

/// The sliding-merge levels, by id.
struct A12Config final : engine::Asset {
    static void Describe(engine::TypeBuilder<A12Config>& type);

    std::vector<engine::Ref<A12LevelConfig>> Levels;
};

}  // namespace minigames
