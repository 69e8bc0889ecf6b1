#pragma once

// Only for the sources of this folder.

#include <memory>
#include <thread>
#include <utility>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "engine/core/Engine.h"

namespace engine {

/// The one thread on which all sockets do their work. It ends, dropping what is unfinished, when the engine and the
/// last socket have let go of it.
class SocketLoop {
public:
    static std::shared_ptr<SocketLoop> Get() {
        struct Holder {
            std::shared_ptr<SocketLoop> loop = std::make_shared<SocketLoop>();
        };
        return The<Holder>().loop;
    }

    ~SocketLoop() { context.stop(); }

    template <class F>
    void Post(F work) {
        boost::asio::post(context, std::move(work));
    }

    boost::asio::io_context context{1};

private:
    std::jthread _thread{[this] {
        const auto busy = boost::asio::make_work_guard(context);
        while (!Guarded(nullptr, [this] { context.run(); })) {
        }
    }};
};

}  // namespace engine
