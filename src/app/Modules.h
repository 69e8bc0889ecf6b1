#pragma once

namespace app {

/// Tells the running engine about every module's types.
void RegisterModules();

}  // namespace app
