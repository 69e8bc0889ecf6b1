/*
 * Reveals a text by rewriting vertex alphas, in turns between OnUpdate and ModifyMesh. PlayAni
 * sets the text and asks for a mesh pass, which counts the characters, hides them and starts the
 * reveal. OnUpdate then raises the alphas and marks the graphic dirty. The pass that finds all
 * characters finished ends the play and sets a flag, so the completion callback runs from OnUpdate
 * and not amid mesh work.
 */
#include "widgets/ui/CommonStoryText.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace widgets {

using namespace engine;

namespace {

constexpr double FadeInterval = 0.01;
constexpr float FadeStep = 0.1f;

}  // namespace

void CommonStoryText::Describe(TypeBuilder<CommonStoryText>& type) {
    type.Base<MeshEffect>()
        .Field("m_fInterval", &CommonStoryText::m_fInterval)
        .Message<&CommonStoryText::StopAni>("StopAni")
        .Message<&CommonStoryText::ShowText>("ShowText");
}

void CommonStoryText::OnWake() {
    m_Text = Owner().Get<Text>();
    if (m_Text)
        m_Text->SetText("");
}

void CommonStoryText::PlayAni(std::string text, std::function<void()> onComplete) {
    if (m_nState != State::Idle)
        return;
    m_FunCompleteFunc = std::move(onComplete);
    m_Text->SetText(std::move(text));
    m_nHasInit = false;
    m_nAlphaIndex = m_nTextIndex = 0;
    m_arrVertex.clear();
    m_nState = State::Started;
    SetGraphicDirty();
}

void CommonStoryText::ShowText() {
    // Until then m_nCharLen may still count the previous text.
    if (!m_nHasInit)
        return;
    m_nAlphaIndex = m_nTextIndex = m_nCharLen;
    m_arrVertex.assign(m_nCharLen, 1);
    SetGraphicDirty();
}

void CommonStoryText::OnTextAniComplete() {
    // A copy, because the callback may start the next play.
    if (const auto callback = m_FunCompleteFunc)
        callback();
}

void CommonStoryText::OnUpdate() {
    if (m_nState == State::Revealing) {
        m_nHasInit = true;
        m_arrVertex.resize(m_nCharLen);
        DoText();
        DoAlphaText();
        if (m_nCharLen == 0)  // no fade step will bring about the pass that completes the play
            SetGraphicDirty();
    }
    if (std::exchange(m_nAniComplete, false))
        OnTextAniComplete();
}

void CommonStoryText::DoText() {
    const double now = The<Time>().Now();
    // One character per frame at most, so frames of 0.1 seconds reveal 10 a second even if
    // m_fInterval asks for 20.
    if (m_nTextIndex < m_nCharLen && now - m_fCharTime > m_fInterval) {
        ++m_nTextIndex;
        m_fCharTime = now;
    }
}

void CommonStoryText::DoAlphaText() {
    const double now = The<Time>().Now();
    if (now - m_fTimeCount <= FadeInterval)
        return;
    m_fTimeCount = now;
    const int revealed = std::min(m_nTextIndex, m_nCharLen);
    if (m_nAlphaIndex >= revealed)
        return;
    for (int i = m_nAlphaIndex; i < revealed; ++i) {
        // Ten steps take a character from 0 to 1, and the cap makes the comparison below exact.
        // Earlier characters never lag behind later ones, so the finished ones are the first
        // m_nAlphaIndex.
        m_arrVertex[i] = std::min(m_arrVertex[i] + FadeStep, 1.0f);
        if (m_arrVertex[i] == 1)
            ++m_nAlphaIndex;
    }
    SetGraphicDirty();
}

void CommonStoryText::ModifyMesh(VertexList& mesh) {
    if (m_nState == State::Idle)
        return;
    m_nCharLen = mesh.Count() / 4;
    for (int i = 0; i < mesh.Count(); ++i) {
        // Four vertices make a character, so vertex 9 belongs to character 2; a character without
        // an entry yet stays hidden.
        const float alpha = i / 4 < std::ssize(m_arrVertex) ? m_arrVertex[i / 4] : 0;
        mesh[i].color = mesh[i].color.ToColor().WithAlpha(alpha);
    }
    if (m_nState == State::Started) {
        m_nState = State::Revealing;
    } else if (m_nAlphaIndex >= m_nCharLen) {
        m_nState = State::Idle;
        m_nAniComplete = true;
    }
}

}  // namespace widgets
