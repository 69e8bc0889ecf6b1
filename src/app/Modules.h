#pragma once

namespace app {

/// Tells the running engine about every module's types and script surface.
void RegisterModules();

}  // namespace app
