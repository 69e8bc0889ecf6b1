#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class FieldReader;
class Twins;

/// The per-frame calls that a component can take.
enum class Tick { Fixed, Update, Late };
inline constexpr int TickCount = 3;

/// What a class has said about itself in its `Describe`: enough to make one, load it from JSON, copy it and send it
/// messages. Every `void*` here points to an instance of exactly the described class.
class TypeInfo {
public:
    struct Field {
        virtual ~Field() = default;
        virtual void Read(void* owner, const Value& json, FieldReader& reader) const = 0;
        virtual void Copy(void* to, const void* from, const Twins& twins) const = 0;

        std::string_view name;
    };

    struct Message {
        std::string_view name;
        void (*receive)(void* receiver, const Value& argument);
    };

    /// Sets the fields that a JSON map names, and leaves the others. `ignoredKey` is the caller's own.
    void Read(void* target, const Value& json, FieldReader& reader, std::string_view ignoredKey = {}) const;
    void Copy(void* to, const void* from, const Twins& twins) const;
    bool Answers(std::string_view message) const;
    /// False when the class does not answer that message.
    bool Send(void* receiver, std::string_view message, const Value& argument) const;

    std::string name;
    /// Absent for a class that cannot be made without arguments, and for a plain record.
    Instance* (*create)() = nullptr;
    bool (*matches)(const Instance& instance) = nullptr;
    bool isComponent = false;
    bool starts = false;
    bool ticks[TickCount] = {};

    const TypeInfo* base = nullptr;
    void* (*toBase)(void* derived) = nullptr;
    std::vector<std::unique_ptr<Field>> fields;
    std::vector<Message> messages;

private:
    bool ReadField(void* target, std::string_view field, const Value& json, FieldReader& reader) const;
};

template <class T>
class TypeBuilder;

/// Defined in TypeBuilder.h.
template <class T>
const TypeInfo& TypeOf();

}  // namespace engine
