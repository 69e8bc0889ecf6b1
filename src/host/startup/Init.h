#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Button;
}
namespace widgets {
class RichText;
}

namespace host {

/// The consent gate of the first scene. It asks once, and from then on goes straight to the game.
class Init final : public engine::Component {
public:
    static constexpr const char* ConfirmKey = "IsConfirm";

    static void Describe(engine::TypeBuilder<Init>& type);
    static bool WasConfirmedInThisRun();

    void ToMainGame();
    void OnClickConfirm();
    void OnClickOpenUrl(const std::string& url);

    void OnWake() override;

    engine::Ref<engine::Button> CloseBtn;
    engine::Ref<engine::Button> ConfirmBtn;
    engine::Ref<widgets::RichText> txt;
    /// Hidden from a player who has consented, so that it does not flash by.
    engine::Ref<engine::Node> dialog;
};

struct SkipEngineLogo {
    /// Stops the engine's splash screen before it shows.
    static void BeforeSplashScreen();
};

/// Makes one world unit of its node's orthographic camera one pixel.
class GameAdaptation final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GameAdaptation>& type);

    void Adaptation();

    void OnWake() override { Adaptation(); }

    float vaildWidth = 0;
};

}  // namespace host
