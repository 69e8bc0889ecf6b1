#pragma once

#include <atomic>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

/// What kind of build this is. The desktop plays the part of an Android phone; tests set the others.
struct PlatformFlags {
    bool android = true;
    bool ios = false;
    bool web = false;
    bool editor = false;
    bool macEditor = false;
};

/// Whether the engine may show a logo of its own before the first scene. It has none, so only the wish is kept.
class SplashScreen {
public:
    /// From any thread.
    void Stop() { _stopped = true; }
    bool IsStopped() const { return _stopped; }

private:
    std::atomic<bool> _stopped = false;
};

/// The services of the phone that need no answer. The Android side carries them out.
class Device {
public:
    /// One short buzz.
    void Vibrate();
    /// Does not wait for the player's decision.
    void RequestPermission(const std::string& permission);
    /// Opens an address in the browser. Anything that does not begin with a scheme is refused with a warning.
    void OpenUrl(const std::string& url);

    /// The application has been opened through a link.
    Event<const std::string&> onDeepLink;
    /// In units of gravity. A desktop lies still.
    Vec3 acceleration;
};

}  // namespace engine
