/*
 * Checks that script listeners in the Frame lists keep frames coming while they are registered,
 * and that their first call gets an ordinary frame time. The fixture runs the Frame script and
 * then attaches a Looper to the same state, so stepping the world drives the lists. The tests add
 * listeners from script text and read back the time to the next frame or the recorded deltas.
 */
#include "binding/Looper.h"
#include "binding/LuaState.h"
#include "engine/core/Files.h"
#include "engine/core/Routines.h"
#include "engine/scene/Node.h"
#include "support/ChildProcess.h"
#include "support/World.h"

namespace {

using namespace binding;
using namespace engine;
using namespace support;

class ScriptFrames : public World {
protected:
    ScriptFrames() {
        lua->DoString(ReadFile(SourceFile("content/scripts/Tolua/Frame.lua")), "Frame");
        Node::Create("host")->Add<Looper>()->Attach(*lua);
    }

    std::shared_ptr<LuaState> lua = LuaState::Create();
};

TEST_F(ScriptFrames, AreDueEveryFrameOnlyWhileAListHasAListener) {
    Step();
    EXPECT_EQ(world->SecondsToNextFrame(), Never);
    for (const std::string list : {"Update", "LateUpdate", "FixedUpdate"}) {
        // The listener is a global because Remove runs in another chunk and has to pass the very
        // same function.
        lua->DoString(fmt::format("listener = function() end Frame.{}.Add(listener)", list));
        Step(3);
        EXPECT_EQ(world->SecondsToNextFrame(), 0) << list;
        lua->DoString(fmt::format("Frame.{}.Remove(listener)", list));
        EXPECT_EQ(world->SecondsToNextFrame(), Never) << list;
    }
}

// Takes the function by value, so that the coroutine keeps its own copy across the wait.
Routine AfterAWait(std::function<void()> call) {
    co_await Seconds(0.3f);
    call();
}

// What the end of a sleep adds to a list is called with a frame's time first, not with the seconds slept.
TEST_F(ScriptFrames, AListenerAddedAsASleepEndsStartsWithAFramesTime) {
    Node& host = *Node::Create("waiter");
    The<Routines>().Start(AfterAWait([this] {
                              lua->DoString(
                                  "deltas = {} Frame.LateUpdate.Add(function(delta, unscaled) "
                                  "deltas[#deltas + 1] = {delta, unscaled} end)");
                          }),
                          host);
    RunAsleep(0.6s);
    // Stops here if the listener was not called at least twice, as the lines below index its first
    // entry.
    ASSERT_TRUE(lua->DoString("return deltas ~= nil and #deltas > 1")[0].AsBool());
    for (const char* which : {"deltas[1][1]", "deltas[1][2]"})
        EXPECT_LE(lua->DoString(fmt::format("return {}", which))[0].AsNumber(), FrameTime + 1e-3) << which;
}

}  // namespace
