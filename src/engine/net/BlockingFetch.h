#pragma once

#include <chrono>
#include <stop_token>

#include "engine/net/Web.h"

namespace engine {

/// An HTTP request for a worker thread that has nothing to do but wait for it.
struct BlockingFetch {
    WebRequest request;
    WebTrust trust;
    /// How long the answer may take to begin; 0 is no limit.
    std::chrono::milliseconds answerTimeout{};
    /// Takes a successful answer piece by piece, with its status and headers. An exception fails the request.
    std::function<void(const WebResponse& head, std::string_view bytes)> onData;

    /// A stop request ends it at once, as a connection error.
    WebResponse Run(const std::stop_token& stop) const;
};

}  // namespace engine
