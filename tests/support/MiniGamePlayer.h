#pragma once

#include <functional>
#include <string>

#include "engine/core/Strings.h"
#include "engine/ui/ScreenSpace.h"
#include "minigames/a10/UIA10.h"
#include "minigames/a11/UIA11.h"
#include "minigames/a12/UIA12.h"
#include "support/Driver.h"

/// Plays the mini-games with the finger. It is all inline, so that only its users need their library.
namespace support::player {

/// Steps until the level has its result, and lets `play` act in each frame. Throws after five minutes of game time.
inline void PlayToEnd(engine::Ref<minigames::MiniGame> game, const std::function<void()>& play = {}) {
    for (int frame = 0; game && !game->IsEnded(); ++frame) {
        if (frame > 5 * 60 * 60)
            throw engine::Error("The level does not end");
        if (play)
            play();
        driver::Step();
    }
}

/// Taps a top plate whose food a customer still waits for, and lets it land. False when there is none.
inline bool ServeFood(minigames::UIA10& game) {
    for (const auto order : game.tracking->Owner().GetAllInChildren<minigames::UIDisk>()) {
        for (const auto stack : game.Owner().GetAllInChildren<minigames::UIFoodColumn>()) {
            if (const auto top = stack->TopDisk(); top && top->FoodName == order->FoodName && !order->IsAllFoodOk()) {
                driver::Tap(top->Owner());
                driver::Run(std::chrono::milliseconds(450));
                return true;
            }
        }
    }
    return false;
}

/// Removes the highest pair that makes ten, and lets the board settle.
inline void MakeTen(engine::Ref<minigames::Level> board) {
    if (const auto [first, second] = board->FindPair(); first)
        driver::Drag(first->Owner(), second->Owner());
    for (int frame = 0; frame < 600 && board && board->IsSettling(); ++frame)
        driver::Step();
}

/// The middle of a slot of the sliding-merge grid, written as the digits of its column and row.
inline engine::Vec2 SlotSpot(const minigames::A12UICellContainer& grid, std::string_view slot) {
    const engine::Vec2 local = grid.GridToLocalPosition({slot[0] - '0', slot[1] - '0'}, {1, 1});
    return engine::WorldToScreen(grid.Owner().ToWorld(engine::Vec3(local, 0)), engine::CameraOf(grid.Owner()));
}

/// "00-30 30-32" drags from the top left slot three to the right, and from there two down.
inline void Slide(engine::Node& view, const std::string& moves) {
    const auto grid = view.GetInChildren<minigames::A12UICellContainer>();
    for (const std::string_view move : engine::Split(moves, " ")) {
        driver::Drag(SlotSpot(*grid, move), SlotSpot(*grid, move.substr(3)));
        driver::Run(std::chrono::milliseconds(300));
    }
}

/// Wins the shipped level that the controller has just begun.
inline void Win(minigames::MiniGame& game, int levelId) {
    static const char* const slidingSolutions[] = {
        "00-30 30-32 02-04 04-14 14-34 34-32",
        "03-13 13-12 12-22 22-24 24-14 11-12 10-11 11-31 31-01",
        "30-20 33-34 34-32 32-22 13-23 04-14 12-14 24-14 14-11 11-14 03-13 10-13 13-12 22-12 12-14",
    };
    if (auto* serving = dynamic_cast<minigames::UIA10*>(&game))
        PlayToEnd(game, [&] { ServeFood(*serving); });
    else if (auto* makeTen = dynamic_cast<minigames::UIA11*>(&game))
        PlayToEnd(game, [&] { MakeTen(makeTen->currentLevel); });
    else
        Slide(game.Owner(), slidingSolutions[levelId]);
}

}  // namespace support::player
