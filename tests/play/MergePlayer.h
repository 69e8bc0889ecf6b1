#pragma once

#include <functional>
#include <string>

namespace support::player {

/// Plays the merge game from the open form to the last bite. `reached` is told the name of each stage.
void PlayThrough(const std::function<void(const std::string&)>& reached);

}  // namespace support::player
