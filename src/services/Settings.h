#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace services {

/// An address, id or key from the settings; empty unless set.
inline std::string Setting(std::string_view name) {
    return engine::The<engine::Environment>().settings[name].ToText();
}

}  // namespace services
