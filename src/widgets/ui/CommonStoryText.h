#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/MeshEffect.h"

namespace engine {
class Text;
}

namespace widgets {

/// A typewriter: it fades the characters of its node's text in, one after another. The text starts out empty.
class CommonStoryText : public engine::MeshEffect {
public:
    static void Describe(engine::TypeBuilder<CommonStoryText>& type);

    /// Ignored while a text is playing.
    void PlayAni(std::string text, std::function<void()> onComplete);
    /// Ends the play without its callback.
    void StopAni() { m_nState = State::Idle; }
    /// Skips to the end of the play, once that has had its first frame.
    void ShowText();
    void OnTextAniComplete();

    void OnWake() override;
    void OnUpdate() override;
    void ModifyMesh(engine::VertexList& mesh) override;

    float m_fInterval = 0.05f;  ///< seconds between two characters

private:
    enum class State { Idle, Started, Revealing };

    void DoText();
    void DoAlphaText();

    State m_nState = State::Idle;
    int m_nTextIndex = 0;   ///< how many characters have begun to fade in
    int m_nAlphaIndex = 0;  ///< how many have finished
    int m_nCharLen = 0;
    std::vector<float> m_arrVertex;  ///< each character's alpha
    bool m_nHasInit = false;
    double m_fCharTime = 0;
    double m_fTimeCount = 0;
    bool m_nAniComplete = false;
    std::function<void()> m_FunCompleteFunc;
    engine::Ref<engine::Text> m_Text;
};

}  // namespace widgets
