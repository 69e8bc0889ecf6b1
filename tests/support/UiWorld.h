#pragma once

#include <fmt/format.h>

#include "engine/ui/PointerEvent.h"
#include "support/Driver.h"
#include "support/World.h"

namespace support {

/// A world with an overlay canvas whose units are the pixels of a 540 x 1200 screen, and a list of what has happened.
class UiWorld : public World {
protected:
    /// Early, because listeners may still take notes.
    ~UiWorld() override { world.reset(); }

    /// Puts the nodes of a JSON list, written without its brackets, onto the canvas, and steps a frame. Returns the
    /// first.
    engine::Ref<engine::Node> Show(const std::string& nodes);

    /// The component of the node at a `Scene::Find` path, active or not.
    template <class T>
    static T& At(std::string_view path) {
        return *engine::The<engine::Scene>().Find(path, engine::Search::All)->Get<T>();
    }

    /// A callback that notes the text and its own arguments.
    auto Note(std::string text) {
        return
            [this, text](const auto&... arguments) { notes.push_back((text + ... + fmt::format(" {}", arguments))); };
    }
    /// Notes "<name> <kind>" for the UI events of a node: for those given, or for all.
    void Watch(const std::string& name, std::vector<engine::UiEvent> kinds = {});
    std::vector<std::string> TakeNotes() { return std::exchange(notes, {}); }

    std::vector<std::string> notes;
};

}  // namespace support
