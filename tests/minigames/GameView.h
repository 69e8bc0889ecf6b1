/*
 * Opens one minigame template under a canvas and turns its callbacks into strings that a test can
 * compare. The order is fixed: the constructor mounts the content and builds the canvas, Open
 * creates the view on it and finds its game, and Start hands over the callbacks. From then on the
 * results gather in reports in the order they arrive.
 */
#pragma once

#include "app/Modules.h"
#include "engine/core/Random.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/MiniGamePlayer.h"
#include "support/World.h"

using namespace engine;
using namespace minigames;
using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;

/// A shipped view on a canvas, and a record of what its controller reports.
class GameView : public World {
protected:
    GameView() {
        app::RegisterModules();  // the shared templates carry other modules' components
        MountContent();
        The<Random>().Seed(1);
        canvas = Build(R"({"name": "Canvas", "size": 0, "components": {"Canvas": {}, "CanvasScaler": {}}})");
    }
    // The view hangs below the canvas and goes with it, before the World base is torn down.
    ~GameView() override { DestroyNow(canvas); }

    void Open(const std::string& name) {
        view = The<Assets>().Load<Template>("templates/minigames/" + name)->Create(canvas);
        game = view->Get<MiniGame>();
        game->onGameExit.Add(nullptr, [this] { reports.emplace_back("exit"); });
    }

    LevelCallback Report(const std::string& what) {
        // The text is captured by value because the callback outlives this call.
        return [this, what](int id) { reports.push_back(fmt::format("{} {}", what, id)); };
    }

    void Start(int levelId) {
        game->Init(levelId, Report("won"), Report("lost"), Report("closed"));
        // The game has therefore already run one frame when a test begins.
        Step();
    }

    std::vector<std::string> TakeReports() { return std::exchange(reports, {}); }
    std::string TextOf(std::string_view path) const { return view->Find(path)->GetInChildren<Text>()->GetText(); }

    /// The root of a template that lives as long as the test.
    Node& Original(std::string json) {
        // The running number gives original0.json, original1.json and so on, so a second template
        // in one test does not overwrite the first.
        const std::string path = fmt::format("original{}.json", _originals.size());
        PutFile(path, std::move(json));
        return _originals.emplace_back(The<Assets>().Load<Template>(path))->Root();
    }

    Ref<Node> canvas;
    Ref<Node> view;
    Ref<MiniGame> game;
    std::vector<std::string> reports;

private:
    std::vector<std::shared_ptr<Template>> _originals;
};
