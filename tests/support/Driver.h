#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

/// Plays whichever engine is running as a player would: everything goes through `Input` and the real event system, and
/// each call steps the frames that it takes.
namespace support::driver {

/// A place on the screen: a point in pixels, or the centre of a node or of the active node at a `Scene::Find` path.
struct Spot {
    Spot(engine::Vec2 screen) : point(screen) {}
    Spot(float x, float y) : point(x, y) {}
    Spot(const engine::Node& node);
    Spot(engine::Ref<engine::Node> node) : Spot(*node) {}
    Spot(const char* path) : Spot(std::string(path)) {}
    Spot(const std::string& path);

    engine::Vec2 point;
};

void Step(int frames = 1);
void Run(std::chrono::duration<double> time);

/// The active node at a `Scene::Find` path. Throws when there is none.
engine::Node& Find(std::string_view path);
/// What the active texts say, from back to front.
std::vector<std::string> ShownTexts();

void Press(Spot at, int finger = 0);
/// From where the finger is, in even steps.
void MoveTo(Spot to, int finger = 0, int frames = 8);
void Release(int finger = 0);
void Tap(Spot at);
/// Lifts the finger while it still moves, so a scroll view coasts on.
void Drag(Spot from, Spot to, int frames = 8);
/// With the mouse; negative notches scroll down.
void TurnWheel(Spot at, float notches);
void Type(std::string text);
void PressKey(engine::Key key);

/// Draws the scene as it is now, and saves it as build/<preset>/screenshots/<name>.png.
std::shared_ptr<engine::Texture> Screenshot(const std::string& name);
engine::Color32 ColorAt(const engine::Texture& screenshot, Spot at);

}  // namespace support::driver
