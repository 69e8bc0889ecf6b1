#include "binding/Looper.h"
#include "binding/LuaState.h"
#include "engine/core/Files.h"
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
        lua->DoString(fmt::format("listener = function() end Frame.{}.Add(listener)", list));
        Step(3);
        EXPECT_EQ(world->SecondsToNextFrame(), 0) << list;
        lua->DoString(fmt::format("Frame.{}.Remove(listener)", list));
        EXPECT_EQ(world->SecondsToNextFrame(), Never) << list;
    }
}

}  // namespace
