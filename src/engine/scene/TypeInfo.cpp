/*
 * Loads and copies objects and sends them messages by walking from a class's description along the
 * `base` links. Before each step `toBase` converts the pointer, because fields and messages expect
 * exactly their own class. When loading or sending, the derived class is asked first, so its names
 * win over a base's.
 */
#include "engine/scene/TypeInfo.h"

#include <algorithm>

#include "engine/scene/Fields.h"

namespace engine {

void TypeInfo::Read(void* target, const Value& json, FieldReader& reader, std::string_view ignoredKey) const {
    for (const auto& [key, value] : json.AsMap()) {
        if (key == ignoredKey)
            continue;
        const FieldReader::Step step(reader, key);
        if (!ReadField(target, key, value, reader))
            throw Error("{} has no such field", name);
    }
}

bool TypeInfo::ReadField(void* target, std::string_view field, const Value& json, FieldReader& reader) const {
    const auto found = std::ranges::find(fields, field, [](const auto& each) { return each->name; });
    if (found == fields.end())
        return base && base->ReadField(toBase(target), field, json, reader);
    (*found)->Read(target, json, reader);
    return true;
}

void TypeInfo::Copy(void* to, const void* from, const Twins& twins) const {
    // The base's fields are copied first. `toBase` takes a plain `void*`, so the const is cast
    // away just for the conversion; `from` is passed on as const again.
    if (base)
        base->Copy(toBase(to), toBase(const_cast<void*>(from)), twins);
    for (const auto& field : fields)
        field->Copy(to, from, twins);
}

bool TypeInfo::Answers(std::string_view message) const {
    return std::ranges::count(messages, message, &Message::name) > 0 || (base && base->Answers(message));
}

bool TypeInfo::Send(void* receiver, std::string_view message, const Value& argument) const {
    const auto found = std::ranges::find(messages, message, &Message::name);
    if (found == messages.end())
        return base && base->Send(toBase(receiver), message, argument);
    found->receive(receiver, argument);
    return true;
}

}  // namespace engine
