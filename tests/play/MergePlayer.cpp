#include "play/MergePlayer.h"

#include "merge/Player.h"
#include "merge/story/MergeGameplayStoryController.h"
#include "play/Game.h"

namespace support::player {
using namespace driver;
using engine::Error;
using merge::GameManager;

void FillOrder(int slot) {
    const GameManager& game = *GameManager::Instance();
    for (int moves = 0; !IsShown("BtnAccomplish"); ++moves) {
        const auto move = ChooseMove(*game.Grid(), *game.config, game.ordersView->GetOrderDef(slot));
        if (!move || moves > 300)
            throw Error("The player is stuck");
        if (move->from == move->to)
            Tap(NameOf(move->from));
        else
            Drag(NameOf(move->from), NameOf(move->to));
        Run(0.6s);
    }
}

void PlayToTheFirstServe() {
    Run(0.3s);
    Drag("Cell_2_4", "Cell_3_4");
    Run(1s);
    Tap("Cell_4_4");
    Run(1s);
    Tap("OrderRow");
    FillOrder(0);
}

void PlayThrough(const std::function<void(const std::string&)>& reached) {
    Run(0.3s);
    reached("start");
    Drag("Cell_2_4", "Cell_3_4");
    Run(1s);
    reached("producer");
    Tap("Cell_4_4");
    Run(1s);
    reached("order");
    Tap("OrderRow");
    FillOrder(0);
    reached("serve");
    Tap("BtnAccomplish");
    Run(3s);
    reached("dessert");
    Tap("Cell_3_6");
    Run(0.6s);
    FillOrder(1);
    reached("cake");
    Tap("BtnAccomplish");
    Run(6s);
    reached("table");
    for (int bite = 1; bite <= 4; ++bite) {
        Tap("EatTarget");
        Run(1.5s);
        reached(fmt::format("bite{}", bite));
    }
}

}  // namespace support::player
