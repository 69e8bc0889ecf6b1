#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace widgets {

/// Lends out scratch objects, so that per-frame code need not allocate. They last as long as the pool.
template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    explicit ObjectPool(Action onGet = {}, Action onRelease = {})
        : m_ActionOnGet(std::move(onGet)), m_ActionOnRelease(std::move(onRelease)) {}

    int CountAll() const { return static_cast<int>(_elements.size()); }
    int CountInactive() const { return static_cast<int>(m_Stack.size()); }
    int CountActive() const { return CountAll() - CountInactive(); }

    T& Get() {
        T& element = m_Stack.empty() ? _elements.emplace_back() : *m_Stack.back();
        if (!m_Stack.empty())
            m_Stack.pop_back();
        if (m_ActionOnGet)
            m_ActionOnGet(element);
        return element;
    }

    /// Releasing an element twice is noticed only when no other was released in between.
    void Release(T& element) {
        if (!m_Stack.empty() && m_Stack.back() == &element) {
            engine::LogError("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_ActionOnRelease)
            m_ActionOnRelease(element);
        m_Stack.push_back(&element);
    }

private:
    std::deque<T> _elements;
    std::vector<T*> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
};

/// The shared pool of lists of `T`. A list comes empty, with the capacity that it had.
template <class T>
class ListPool {
public:
    static std::vector<T>& Get() { return engine::The<ListPool>().listPool.Get(); }
    static void Release(std::vector<T>& list) { engine::The<ListPool>().listPool.Release(list); }

private:
    ObjectPool<std::vector<T>> listPool{nullptr, [](std::vector<T>& list) { list.clear(); }};
};

}  // namespace widgets
