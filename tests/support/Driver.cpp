/*
 * Turns a player's actions into events pushed to `Input`, each followed by the frames that let the
 * engine handle them. Time advances by a fixed 1/60 second a frame, whatever the real clock says.
 * A finger stays down between calls: `Press` puts it on the screen, and `MoveTo` and `Release` go
 * on from where `Input` last has it.
 */
#include "support/Driver.h"

#include <thread>

#include "engine/core/Files.h"
#include "engine/core/Threads.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Text.h"

namespace support::driver {

using namespace engine;

namespace {

constexpr float FrameTime = 1.0f / 60;

// A touch that has ended does not count, so moving or releasing a finger that was not pressed
// throws.
Vec2 PositionOf(int finger) {
    for (const Touch& touch : The<Input>().Touches())
        if (touch.finger == finger && touch.phase != TouchPhase::Ended)
            return touch.position;
    throw Error("Finger {} is not on the screen", finger);
}

}  // namespace

Spot::Spot(const Node& node) {
    // Brings the layout up to date, as the node may have changed since the last frame. The point
    // is fixed from here on and does not follow the node.
    The<Canvases>().ForceUpdate();
    point = WorldToScreen(node.WorldCenter(), CameraOf(node));
}

Spot::Spot(const std::string& path) : Spot(Find(path)) {}

void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Engine::Current().Step(FrameTime);
        // A frame of the game takes real time, in which the work handed to the thread pool goes on: a long file read
        // there would otherwise still be going after all the frames of a second had been stepped.
        while (IsThreadPoolBusy())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void Run(std::chrono::duration<double> time) {
    // Rounds to whole frames: half a second is 30, and anything under half a frame is none.
    Step(RoundToInt(time.count() / FrameTime));
}

Node& Find(std::string_view path) {
    const Ref<Node> node = The<Scene>().Find(path);
    // An inactive node counts as missing, since a player could not see or touch it.
    if (!node || !node->IsActive())
        throw Error("No active node at {}", path);
    return *node;
}

std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    for (const Canvases::Entry& entry : The<Canvases>().DrawOrder())
        if (const auto* text = dynamic_cast<const Text*>(entry.graphic))
            texts.push_back(text->GetText());
    return texts;
}

void Press(Spot at, int finger) {
    The<Input>().PushTouch(finger, TouchPhase::Began, at.point);
    Step();
}

void MoveTo(Spot to, int finger, int frames) {
    // Taken once before the loop, because each step changes the finger's position. With 8 frames
    // it moves by an eighth of the way each time and ends exactly on the target.
    const Vec2 from = PositionOf(finger);
    for (int frame = 1; frame <= frames; ++frame) {
        const float progress = static_cast<float>(frame) / static_cast<float>(frames);
        The<Input>().PushTouch(finger, TouchPhase::Moved, Lerp(from, to.point, progress));
        Step();
    }
}

void Release(int finger) {
    The<Input>().PushTouch(finger, TouchPhase::Ended, PositionOf(finger));
    Step();
}

void Tap(Spot at) {
    Press(at);
    Release();
}

void Drag(Spot from, Spot to, int frames) {
    Press(from);
    MoveTo(to, 0, frames);
    Release();
}

void TurnWheel(Spot at, float notches) {
    The<Input>().PushMouseMove(at.point);
    The<Input>().PushWheel({0, notches});
    Step();
}

void Type(std::string text) {
    The<Input>().PushText(std::move(text));
    Step();
}

void PressKey(Key key) {
    // Both events go into the same frame, so the key is never seen held across two.
    The<Input>().PushKey(key, true);
    The<Input>().PushKey(key, false);
    Step();
}

std::shared_ptr<Texture> Screenshot(const std::string& name) {
    // Steps no frame, so events pushed without a step do not show.
    std::shared_ptr<Texture> picture = The<Renderer>().Capture();
    ReplaceFile(SCREENSHOT_FOLDER "/" + name + ".png", picture->EncodePng());
    return picture;
}

Color32 ColorAt(const Texture& screenshot, Spot at) {
    // A point lies in the pixel that it is rounded down to: 10.7 belongs to pixel 10.
    return screenshot.Pixel(FloorToInt(at.point.x), FloorToInt(at.point.y));
}

}  // namespace support::driver
