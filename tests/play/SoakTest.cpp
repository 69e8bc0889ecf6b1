#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/core/Routines.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "host/base/GameEntry.h"
#include "host/script/LuaComponent.h"
#include "play/Game.h"

namespace {

using namespace engine;
using namespace support;

/// Seeded random play across all screens. SOAK_MINUTES sets how long, in game time.
class Soak : public Game {
protected:
    Vec2 Anywhere() { return The<Screen>().Size() * Vec2(random.Unit(), random.Unit()); }

    void TapAButton() {
        const std::vector<Ref<Button>> buttons = The<Scene>().FindAll<Button>();
        if (!buttons.empty())
            driver::Tap(buttons[random.Range(0, static_cast<int>(buttons.size()))]->Owner());
    }

    /// Mostly about a cell far, and sometimes under a second finger.
    void Drag() {
        const Vec2 from = Anywhere();
        const Vec2 way = Vec2(random.Range(-1, 2), random.Range(-1, 2)) * The<Screen>().Size().y / 16.0f;
        const bool twoFingers = random.Range(0, 6) == 0;
        if (twoFingers)
            driver::Press(Anywhere(), 1);
        driver::Drag(from, from + way * random.Range(0.6f, 2.0f), random.Range(1, 9));
        if (twoFingers) {
            driver::MoveTo(Anywhere(), 1, 3);
            driver::Release(1);
        }
    }

    void Act() {
        const int roll = random.Range(0, 1000);
        if (roll < 450) {
            Drag();
        } else if (roll < 850) {
            driver::Tap(Anywhere());
        } else if (roll < 870) {
            TapAButton();
        } else if (roll < 975) {
            driver::Step(random.Range(1, 120));
        } else if (roll < 987) {
            Engine::Current().SetPaused(true);
            driver::Step(random.Range(0, 30));
            Engine::Current().SetPaused(false);
        } else if (roll < 997) {
            The<Screen>().Resize(random.Range(1, 1400), random.Range(1, 1400));
        } else {
            RestartFramework();
        }
    }

    void RestartFramework() {
        TakeLog();
        host::GameEntry::Restart();
        ASSERT_TRUE(Logs("home screen shown"));
    }

    /// Leaves whatever is open by its own buttons, and counts what is alive then.
    std::string CensusAtHome() {
        for (int round = 0; round < 3; ++round) {
            for (const char* way : {"MergeUI/HomeButton", "Buttons/Home", "BtnExit"})
                if (const Ref<Node> button = The<Scene>().Find(way))
                    driver::Tap(button);
            driver::Run(2s);
        }
        for (int i = 0; i < 3; ++i) {
            host::GameEntry::Lua()->LuaGC();
            The<Assets>().ReleaseUnused();
            driver::Step();
        }
        std::string census;
        std::size_t others = Object::LivingCount();  // tweens, routines, and the nodes of loaded templates
        The<Scene>().Visit(Search::All, [&](Node& node) {
            census += fmt::format("{} with {} components\n", node.Path(), node.ComponentCount());
            others -= 1 + node.ComponentCount();
        });
        const std::string references = Lua(R"(
            local count = 0
            for slot, value in pairs(debug.getregistry()) do
                if type(slot) == "number" and type(value) ~= "number" then count = count + 1 end
            end
            return count)");
        return fmt::format("{}{} other objects\n{} routines\n{} script references", census, others,
                           The<Routines>().RunningCount(), references);
    }

    Random random{20261226};
};

/// SOAK_MINUTES sets the game time of play, SOAK_SEED the seed of the player.
TEST_F(Soak, RandomPlayLeavesNothingBehind) {
    const char* minutes = std::getenv("SOAK_MINUTES");
    const char* seed = std::getenv("SOAK_SEED");
    const double playTime = (minutes ? std::atof(minutes) : 15) * 60;
    if (seed)
        random.Seed(std::strtoull(seed, nullptr, 10));
    Play();
    The<Logger>().printing = false;
    The<Random>().Seed(1);
    // What is made on first use and then kept is no leak, so every game is opened once before counting.
    const auto visitAll = [&] {
        std::string census;
        for (const std::string game : {"Merge", "UIA10", "UIA11", "UIA12"}) {
            CensusAtHome();
            driver::Tap(game + "Card");
            driver::Run(3s);
            census = CensusAtHome();
        }
        return census;
    };
    RestartFramework();
    const std::string before = visitAll();

    // The counts are taken every few minutes of play, and their own time is not play.
    double played = 0;
    for (int act = 1; played < playTime && !HasFailure(); ++act) {
        const double begun = The<Time>().UnscaledNow();
        Act();
        played += The<Time>().UnscaledNow() - begun;
        if (act % 1000 == 0) {
            ASSERT_THAT(TakeErrors(), testing::IsEmpty()) << "after " << act << " acts";
            ASSERT_EQ(visitAll(), before) << "after " << act << " acts";
        }
    }
    EXPECT_EQ(visitAll(), before);
}

}  // namespace
