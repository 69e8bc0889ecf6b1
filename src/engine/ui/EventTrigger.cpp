/*
 * Registers the trigger's fields and runs the callbacks of those entries whose kind matches an
 * event.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/scene/TypeBuilder.h"

namespace engine {

void EventTrigger::Entry::Describe(TypeBuilder<Entry>& type) {
    type.Field("kind", &Entry::kind).Field("callback", &Entry::callback);
}

void EventTrigger::Describe(TypeBuilder<EventTrigger>& type) {
    type.Base<Component>().Field("entries", &EventTrigger::entries);
}

// The entry is shared with the list, so callbacks added to the result take effect.
std::shared_ptr<EventTrigger::Entry> EventTrigger::AddEntry(UiEvent kind) {
    const auto entry = std::make_shared<Entry>();
    entry->kind = kind;
    return entries.emplace_back(entry);
}

void EventTrigger::Raise(UiEvent kind, const PointerEvent& event) {
    // Walks a copy, so callbacks may add or remove entries; empty ones are skipped.
    for (const std::shared_ptr<Entry>& entry : std::vector(entries))
        if (entry && entry->kind == kind)
            entry->callback(event);
}

}  // namespace engine
