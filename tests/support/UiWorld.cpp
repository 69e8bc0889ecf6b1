/*
 * Builds nodes under a canvas of their own and records chosen UI events as text in `notes`.
 */
#include "support/UiWorld.h"

#include "engine/ui/EventTrigger.h"

namespace support {

using namespace engine;

Ref<Node> UiWorld::Show(const std::string& nodes) {
    const Ref<Node> canvas = Build(R"({"name": "Canvas", "components": {"Canvas": {}}, "children": [)" + nodes + "]}");
    Step();
    return canvas->Child(0);
}

void UiWorld::Watch(const std::string& name, std::vector<UiEvent> kinds) {
    // An empty list means all kinds, taken from the enum's own names and numbers.
    if (kinds.empty())
        for (const auto& [kindName, number] : SplitEnumNames(EnumNames(UiEvent())))
            kinds.push_back(static_cast<UiEvent>(number));
    const Ref<EventTrigger> trigger = driver::Find(name).Add<EventTrigger>();
    // The listener outlives this call, so it copies `name` and `kind`.
    for (const UiEvent kind : kinds)
        trigger->AddEntry(kind)->callback.Add(
            nullptr, [this, name, kind](const PointerEvent&) { notes.push_back(name + " " + NameOf(kind)); });
}

}  // namespace support
