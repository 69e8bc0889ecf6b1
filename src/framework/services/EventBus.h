#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/services/Service.h"

namespace framework {

/// What an event carries. Its id finds the subscribers.
class EventArgs : public engine::Shared {
public:
    virtual int Id() const = 0;
    virtual void Clear() {}
};

/// Delivers events by their integer id, in the order posted, during its next update.
class EventBus final : public Service {
public:
    using Args = std::shared_ptr<EventArgs>;
    using Handler = std::function<void(const engine::Value& sender, const Args& args)>;

    /// The subscription ends with `owner`. `key` names it for `Unsubscribe`; without one a new key is made.
    engine::ListenerId Subscribe(int id, engine::Ref<engine::Object> owner, Handler handler,
                                 engine::ListenerId key = 0);
    void Unsubscribe(int id, engine::ListenerId key);
    int Count(int id) const;

    void Fire(engine::Value sender, Args args);
    void FireNow(const engine::Value& sender, const Args& args);

    void OnUpdate() override;
    /// `Never` while nothing waits to be fired.
    double SecondsToNextUpdate() const override { return _queue.empty() ? engine::Never : 0; }

private:
    std::map<int, engine::Event<const engine::Value&, const Args&>> _subscribers;
    std::vector<std::pair<engine::Value, Args>> _queue;
};

}  // namespace framework
