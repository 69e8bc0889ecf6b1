/*
 * Converts between Lua tables and protobuf messages by reflection, with message types that are
 * loaded from descriptor sets at run time. Encoding creates an empty message by its type name,
 * fills it recursively from the table and serializes it. Decoding parses the bytes and walks the
 * message to build a table. The three script functions share one schema, which their closures
 * hold, so a type has to be loaded before either direction can use it.
 */
#include "binding/Protobuf.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include "binding/Stack.h"

namespace binding {
namespace {

namespace pb = google::protobuf;
using engine::Error;
using Field = pb::FieldDescriptor;

// Checked while a table is read. The outermost message has depth 0, so 65 levels pass and the next
// one throws.
constexpr int MaxDepth = 64;
/// Tables that share their children can spell out more messages than memory holds.
constexpr int MaxItems = 100'000;

void ReadMessage(lua_State* L, int index, pb::Message& message, int depth, int& items);
void PushMessage(lua_State* L, const pb::Message& message);

/// A name, or a number. A message that keeps the numbers its type does not name, as decoding gives them, takes those.
int ReadEnum(lua_State* L, int index, const pb::EnumDescriptor& type, bool keepsUnknown) {
    if (Stack<int>::Is(L, index)) {
        // A number that fails this test skips the lookup by name and falls through to the throw at
        // the end.
        if (const int number = Get<int>(L, index); keepsUnknown || type.FindValueByNumber(number))
            return number;
    } else if (const auto* value = type.FindValueByName(Get<std::string>(L, index))) {
        return value->number();
    }
    throw Error("{} has no such value", type.full_name());
}

/// Sets a single field, or appends to a repeated one.
void ReadItem(lua_State* L, int index, pb::Message& message, const Field* field, int depth, int& items) {
    using R = pb::Reflection;
    const R* access = message.GetReflection();
    // T is deduced from the setter alone, so the adder must have the same signature. T also picks
    // the conversion from Lua: SetUInt32 makes this read the value as a 32-bit unsigned integer.
    const auto put = [&]<class T>(void (R::*set)(pb::Message*, const Field*, T) const, decltype(set) add) {
        (access->*(field->is_repeated() ? add : set))(&message, field, Get<T>(L, index));
    };
    switch (field->cpp_type()) {
        case Field::CPPTYPE_INT32: return put(&R::SetInt32, &R::AddInt32);
        case Field::CPPTYPE_INT64: return put(&R::SetInt64, &R::AddInt64);
        case Field::CPPTYPE_UINT32: return put(&R::SetUInt32, &R::AddUInt32);
        case Field::CPPTYPE_UINT64: return put(&R::SetUInt64, &R::AddUInt64);
        case Field::CPPTYPE_DOUBLE: return put(&R::SetDouble, &R::AddDouble);
        case Field::CPPTYPE_FLOAT: return put(&R::SetFloat, &R::AddFloat);
        case Field::CPPTYPE_BOOL: return put(&R::SetBool, &R::AddBool);
        case Field::CPPTYPE_STRING: return put(&R::SetString, &R::AddString);
        case Field::CPPTYPE_ENUM: {
            const int number = ReadEnum(L, index, *field->enum_type(), access->SupportsUnknownEnumValues());
            return field->is_repeated() ? access->AddEnumValue(&message, field, number)
                                        : access->SetEnumValue(&message, field, number);
        }
        // The submessage is created inside its parent, which owns it. Even an empty table
        // therefore marks the field as present.
        case Field::CPPTYPE_MESSAGE:
            return ReadMessage(
                L, index,
                field->is_repeated() ? *access->AddMessage(&message, field) : *access->MutableMessage(&message, field),
                depth + 1, items);
    }
}

// The value must be on top of the stack, because the loops below find what they push by counting
// up from `index`. With a map's table at 5, lua_next puts the key at 6 and the value at 7.
void ReadField(lua_State* L, int index, pb::Message& message, const Field* field, int depth, int& items) {
    if (!field->is_repeated())
        return ReadItem(L, index, message, field, depth, items);
    if (!lua_istable(L, index))
        detail::Refuse(L, index, "a table");
    if (field->is_map()) {
        for (lua_pushnil(L); lua_next(L, index); lua_pop(L, 1)) {
            // To reflection a map is a repeated field of entry messages, each with a key and a
            // value field, so every pair of the table becomes one added entry.
            pb::Message& entry = *message.GetReflection()->AddMessage(&message, field);
            ReadItem(L, index + 1, entry, field->message_type()->map_key(), depth, items);
            ReadItem(L, index + 2, entry, field->message_type()->map_value(), depth, items);
        }
        return;
    }
    // The list ends at its first nil: from {10, 20, nil, 40} only 10 and 20 are taken. The item is
    // pushed before the test, so the nil that stops the loop is still on the stack and is popped
    // after it.
    for (int i = 1; lua_rawgeti(L, index, i), !lua_isnil(L, -1); ++i, lua_pop(L, 1))
        ReadItem(L, index + 1, message, field, depth, items);
    lua_pop(L, 1);
}

void ReadMessage(lua_State* L, int index, pb::Message& message, int depth, int& items) {
    if (!lua_istable(L, index))
        detail::Refuse(L, index, "a table");
    // `items` is passed by reference through the whole encoding and drops by one per message, not
    // per plain value. 100,000 messages pass and the next one throws. Stack room is reserved again
    // at each level, as Lua does not grow it for native code.
    if (depth > MaxDepth || --items < 0 || !lua_checkstack(L, 8))
        throw Error("the message is too large or nested too deeply");
    const pb::Descriptor& type = *message.GetDescriptor();
    // The loop follows the type's fields and not the table's keys, so keys that name no field are
    // ignored. A nil leaves its field unset.
    for (int i = 0; i < type.field_count(); ++i, lua_pop(L, 1)) {
        Push(L, type.field(i)->name());
        lua_rawget(L, index);
        try {
            if (!lua_isnil(L, -1))
                ReadField(L, lua_gettop(L), message, type.field(i), depth, items);
        } catch (const BadArgument& error) {
            // What is thrown here is no longer a BadArgument, so the enclosing messages let it
            // pass and the text names only the innermost field.
            throw Error("{}: {}", type.field(i)->full_name(), error.what());
        }
    }
}

/// Pushes a single field, or one item of a repeated one.
void PushItem(lua_State* L, const pb::Message& message, const Field* field, int item = 0) {
    using R = pb::Reflection;
    const R* access = message.GetReflection();
    const auto take = [&](auto single, auto repeated) {
        return field->is_repeated() ? (access->*repeated)(message, field, item) : (access->*single)(message, field);
    };
    switch (field->cpp_type()) {
        case Field::CPPTYPE_INT32: return Push(L, take(&R::GetInt32, &R::GetRepeatedInt32));
        case Field::CPPTYPE_INT64: return Push(L, take(&R::GetInt64, &R::GetRepeatedInt64));
        case Field::CPPTYPE_UINT32: return Push(L, take(&R::GetUInt32, &R::GetRepeatedUInt32));
        case Field::CPPTYPE_UINT64: return Push(L, take(&R::GetUInt64, &R::GetRepeatedUInt64));
        case Field::CPPTYPE_DOUBLE: return Push(L, take(&R::GetDouble, &R::GetRepeatedDouble));
        case Field::CPPTYPE_FLOAT: return Push(L, take(&R::GetFloat, &R::GetRepeatedFloat));
        case Field::CPPTYPE_BOOL: return Push(L, take(&R::GetBool, &R::GetRepeatedBool));
        case Field::CPPTYPE_STRING: return Push(L, take(&R::GetString, &R::GetRepeatedString));
        case Field::CPPTYPE_ENUM: {
            const int number = take(&R::GetEnumValue, &R::GetRepeatedEnumValue);
            // A number without a name is pushed as it is, and ReadEnum takes it back for messages
            // that keep such numbers.
            const auto* value = field->enum_type()->FindValueByNumber(number);
            return value ? Push(L, value->name()) : Push(L, number);
        }
        case Field::CPPTYPE_MESSAGE:
            return PushMessage(L, field->is_repeated() ? access->GetRepeatedMessage(message, field, item)
                                                       : access->GetMessage(message, field));
    }
}

// A field without items gives an empty table and not nil, so a script can loop over it unchecked.
void PushRepeated(lua_State* L, const pb::Message& message, const Field* field) {
    lua_newtable(L);
    for (int item = 0; item < message.GetReflection()->FieldSize(message, field); ++item) {
        if (field->is_map()) {
            const pb::Message& entry = message.GetReflection()->GetRepeatedMessage(message, field, item);
            PushItem(L, entry, field->message_type()->map_key());
            PushItem(L, entry, field->message_type()->map_value());
        } else {
            Push(L, item + 1);
            PushItem(L, message, field, item);
        }
        // Either branch leaves a key with its value above it, which puts the table at -3. List
        // keys are item + 1, as protobuf counts from 0 and Lua from 1.
        lua_rawset(L, -3);
    }
}

void PushMessage(lua_State* L, const pb::Message& message) {
    luaL_checkstack(L, 8, "a message");
    lua_newtable(L);
    const pb::Descriptor& type = *message.GetDescriptor();
    for (int i = 0; i < type.field_count(); ++i) {
        const Field* field = type.field(i);
        // An unset submessage or oneof member is left out, so a script sees nil for it. This also
        // ends the recursion: reading an unset submessage gives a default instance, and a type
        // that contains itself would go on forever. Other single fields are pushed even when
        // unset, so a proto3 int32 arrives as 0.
        if (field->is_repeated())
            PushRepeated(L, message, field);
        else if ((field->message_type() || field->containing_oneof()) &&
                 !message.GetReflection()->HasField(message, field))
            continue;
        else
            PushItem(L, message, field);
        lua_setfield(L, -2, field->name().c_str());
    }
}

/// The message types that one state has loaded.
class Schema {
public:
    void Load(std::string_view descriptorSet) {
        pb::FileDescriptorSet files;
        if (!files.ParseFromArray(descriptorSet.data(), static_cast<int>(descriptorSet.size())))
            throw Error("the data is no descriptor set");
        const pb::LogSilencer quiet;
        // Files are built in the order of the set, so each must come after those it imports. A
        // file whose name is already in the pool is skipped without comparing contents. When one
        // fails, those built before it stay loaded.
        for (const pb::FileDescriptorProto& file : files.file())
            if (!_pool.FindFileByName(file.name()) && !_pool.BuildFile(file))
                throw Error("{} is invalid, or imports a file that is not loaded", file.name());
    }

    std::unique_ptr<pb::Message> New(const std::string& name) {
        // The pool knows full names without the leading dot that descriptors write, so `.a.B` is
        // looked up as `a.B`.
        const pb::Descriptor* type = _pool.FindMessageTypeByName(name.starts_with('.') ? name.substr(1) : name);
        if (!type)
            throw Error("there is no message type {}", name);
        return std::unique_ptr<pb::Message>(_factory.GetPrototype(type)->New());
    }

private:
    // Declared before the factory so that it is destroyed after it: the factory's prototypes use
    // descriptors that the pool owns.
    pb::DescriptorPool _pool;
    pb::DynamicMessageFactory _factory;
};

// The cast from the untyped callback is right only in closures that were created with a Schema, as
// OpenProtobuf does.
Schema& SchemaOf(lua_State* L) {
    return *static_cast<Schema*>(detail::CallbackOfClosure(L));
}

struct Decoded {
    std::unique_ptr<pb::Message> message;
};

}  // namespace

// Has to stand before Decode, since a template must be specialized before its first use, and
// outside the unnamed namespace, since Stack belongs to `binding`.
template <>
struct Stack<Decoded> {
    static void Push(lua_State* L, const Decoded& decoded) { PushMessage(L, *decoded.message); }
};

namespace {

int Load(lua_State* L) {
    return detail::Invoker<bool, std::string_view>::Call(L, [L](std::string_view descriptorSet) {
        SchemaOf(L).Load(descriptorSet);
        return true;
    });
}

int Encode(lua_State* L) {
    return detail::Invoker<std::string, std::string, LuaTable>::Call(L, [L](const std::string& type, const LuaTable&) {
        const std::unique_ptr<pb::Message> message = SchemaOf(L).New(type);
        int items = MaxItems;
        // The table is read straight from its place as the second argument, at stack index 2, so
        // the lambda's own parameter stays unnamed.
        ReadMessage(L, 2, *message, 0, items);
        if (!message->IsInitialized())
            throw Error("{} lacks {}", type, message->InitializationErrorString());
        return message->SerializeAsString();
    });
}

int Decode(lua_State* L) {
    return detail::Invoker<Decoded, std::string, std::string>::Call(
        L, [L](const std::string& type, const std::string& bytes) {
            Decoded decoded{SchemaOf(L).New(type)};
            // Parsing also fails when the bytes lack a required field.
            if (const pb::LogSilencer quiet; !decoded.message->ParseFromString(bytes))
                throw Error("the data is no {}", type);
            return decoded;
        });
}

}  // namespace

void OpenProtobuf(LuaState& lua) {
    // `require` looks in package.loaded first, so a module stored there is found without searching
    // for a file.
    const LuaFunction publish(lua.DoString("return function(module) package.loaded.pb = module end").at(0));
    const auto schema = std::make_shared<Schema>();
    ScriptCall call(lua.shared_from_this(), 1);
    Push(call.L, publish);
    lua_newtable(call.L);
    for (const auto& [name, function] : {std::pair("load", &Load), {"encode", &Encode}, {"decode", &Decode}}) {
        // The name becomes the closure's first upvalue, from which PushFailure builds its message.
        // The schema is shared by the three closures and lives until the last is gone.
        detail::PushClosure(call.L, fmt::format("pb.{}", name), function, schema);
        lua_setfield(call.L, -2, name);
    }
    call.Run();
}

}  // namespace binding
