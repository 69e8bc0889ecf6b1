/*
 * Runs script coroutines that wait for time or for one another, and checks their order and the
 * errors of bad waits. The routines are opened on a state together with a host component, and they
 * move on as the world is stepped.
 */
#include "binding/ScriptRoutines.h"
#include "engine/scene/Node.h"
#include "support/Scripts.h"
#include "support/World.h"

namespace {

using namespace binding;
using namespace engine;
using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;

class Host : public Component {};

class ScriptRoutines : public World {
protected:
    ScriptRoutines() { OpenRoutines(*lua, *host); }

    std::shared_ptr<LuaState> lua = LuaState::Create();
    // Declared after the state but still initialized before the constructor body, which needs
    // both.
    Ref<Host> host = Node::Create("host")->Add<Host>();
};

TEST_F(ScriptRoutines, WaitForTimeAndForEachOther) {
    // The names trace and outer are global so that the later chunks can read them. Start runs a
    // routine up to its first wait at once, which is why "first" is there before any step.
    lua->DoString(R"(
        trace = {}
        local inner = Routine.Start(function() Routine.WaitSeconds(0.5) trace[#trace + 1] = "inner" end)
        outer = Routine.Start(function(tag)
            trace[#trace + 1] = tag
            Routine.Yield(inner)
            trace[#trace + 1] = "outer"
        end, "first"))");
    EXPECT_EQ(Evaluate(*lua, "return trace, outer.running"), R"(["first"] true)");
    Run(0.6s);
    EXPECT_EQ(Evaluate(*lua, "return trace, outer.running"), R"(["first","inner","outer"] false)");
}

TEST_F(ScriptRoutines, AWaitWithoutATimeNamesTheCall) {
    lua->DoString(
        "Routine.Start(function() Routine.WaitSeconds() end)"
        "Routine.Start(function() Routine.WaitRealSeconds('soon') end)");
    Step();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("chunk:1: Routine.WaitSeconds: expected a number, got nil"),
                                          HasSubstr("Routine.WaitRealSeconds: expected a number, got string")));
}

}  // namespace
