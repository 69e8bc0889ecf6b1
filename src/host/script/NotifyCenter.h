#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace host {

/// A publish and subscribe hub. A key is present only while it has callbacks.
template <class K, class P>
class NotifyCenter {
public:
    /// A pointer, so that the same callback can be told again when it is removed.
    using Callback = std::shared_ptr<const std::function<void(const P&)>>;

    static Callback MakeCallback(std::function<void(const P&)> function) {
        return std::make_shared<typename Callback::element_type>(std::move(function));
    }

    void Register(const K& command, Callback function) {
        if (function && *function)
            dele_NotifyDictionary[command].push_back(std::move(function));
    }

    /// Removes its last registration.
    void RemoveNotify(const K& command, const Callback& function) {
        const auto entry = dele_NotifyDictionary.find(command);
        if (entry == dele_NotifyDictionary.end())
            return;
        std::vector<Callback>& list = entry->second;
        if (const auto last = std::find(list.rbegin(), list.rend(), function); last != list.rend())
            list.erase(std::prev(last.base()));
        if (list.empty())
            dele_NotifyDictionary.erase(entry);
    }

    void RemoveCommand(const K& command) { dele_NotifyDictionary.erase(command); }
    void RemoveAll() { dele_NotifyDictionary.clear(); }
    /// Whether the key has any callback at all.
    bool HasRegister(const K& command, const Callback& = {}) const { return dele_NotifyDictionary.contains(command); }

    /// Calls the callbacks that the key has now. One that throws ends the send.
    void Send(const K& command, const P& param) const {
        if (const auto entry = dele_NotifyDictionary.find(command); entry != dele_NotifyDictionary.end())
            for (const Callback& callback : std::vector(entry->second))
                (*callback)(param);
    }

    int Count() const { return static_cast<int>(dele_NotifyDictionary.size()); }
    std::vector<K> Keys() const {
        std::vector<K> keys;
        for (const auto& entry : dele_NotifyDictionary)
            keys.push_back(entry.first);
        return keys;
    }

private:
    std::map<K, std::vector<Callback>> dele_NotifyDictionary;
};

/// The one hub of messages by number.
class NotifySystem {
public:
    using Hub = NotifyCenter<int, engine::Value>;

    static void Listening(int message, Hub::Callback callback) {
        notifyCenter().Register(message, std::move(callback));
    }
    static void RemoveListening(int message, const Hub::Callback& callback) {
        notifyCenter().RemoveNotify(message, callback);
    }
    static void Send(int message, const engine::Value& value) { notifyCenter().Send(message, value); }
    static bool HasListening(int message, const Hub::Callback& callback = {}) {
        return notifyCenter().HasRegister(message, callback);
    }
    static void RemoveMessage(int message) { notifyCenter().RemoveCommand(message); }
    static void RemoveAll() { notifyCenter().RemoveAll(); }

private:
    static Hub& notifyCenter() { return engine::The<Hub>(); }
};

}  // namespace host
