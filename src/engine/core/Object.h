#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>

namespace engine {

/// The common root of `Object` and `Shared`, so that either can be asked for its type.
class Instance {
public:
    virtual ~Instance() = default;
};

/// Something that lives as long as anybody holds a `std::shared_ptr` to it: an asset, or a record that native code
/// and the scripts share.
class Shared : public Instance {};

/// A plain value made `Shared`, so that it fits into a `Value` or a script variable.
template <class T>
struct Boxed final : Shared {
    explicit Boxed(T boxed) : value(std::move(boxed)) {}
    T value;
};

class Object;

/// A place in the table of living objects, and which of its successive tenants is meant. Index 0 is nobody's.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool operator==(const ObjectId&) const = default;
};

namespace detail {

struct ObjectSlot {
    Object* object;
    std::uint32_t generation;
    std::uint32_t nextFree;
};

extern ObjectSlot* objectSlots;

inline Object* Resolve(ObjectId id) {
    const ObjectSlot& slot = objectSlots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

[[noreturn]] void ThrowEmptyRef(const std::type_info& type);

}  // namespace detail

/// Something with one owner, which everybody else reaches through a `Ref`. Main thread only.
class Object : public Instance {
public:
    Object();
    ~Object() override { Retire(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    /// False from the object's destruction on; its memory stays valid until the frame ends.
    bool IsAlive() const { return detail::Resolve(_id) != nullptr; }
    /// How the log names this object.
    virtual std::string Label() const;

    static std::size_t LivingCount();

protected:
    friend class Scene;

    /// Empties every `Ref` to this object.
    void Retire();

private:
    ObjectId _id;
};

/// A checked weak handle. It reads as empty once its object is destroyed, and dereferencing an empty one throws.
/// `T` may be incomplete wherever the handle is only stored, copied or tested.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <std::derived_from<T> U>
    Ref(U* object) : _id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <std::derived_from<T> U>
    Ref(U& object) : _id(static_cast<const Object&>(object).Id()) {}
    template <class U>
    Ref(Ref<U> other) requires(!std::same_as<U, T> && std::derived_from<U, T>) : _id(other.Id()) {}

    T* Get() const { return static_cast<T*>(detail::Resolve(_id)); }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        T* object = Get();
        if (!object) [[unlikely]]
            detail::ThrowEmptyRef(typeid(T));
        return object;
    }
    explicit operator bool() const { return detail::Resolve(_id) != nullptr; }

    /// The same object as a `U`, or empty when it is none.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(detail::Resolve(_id));
    }

    ObjectId Id() const { return _id; }
    /// Whether the handle was given an object, living or not.
    bool WasSet() const { return _id.index != 0; }

    /// All empty handles are equal, so a map must be keyed by `Id()`.
    template <class U>
    bool operator==(Ref<U> other) const {
        return detail::Resolve(_id) == detail::Resolve(other.Id());
    }
    bool operator==(const Object* other) const { return detail::Resolve(_id) == other; }

private:
    ObjectId _id;
};

template <std::derived_from<Object> T>
Ref(T*) -> Ref<T>;
template <std::derived_from<Object> T>
Ref(T&) -> Ref<T>;

/// The name of a class without its namespace.
std::string ClassName(const std::type_info& type);

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    std::size_t operator()(engine::ObjectId id) const noexcept { return std::size_t{id.generation} << 32 | id.index; }
};
