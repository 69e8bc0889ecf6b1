#pragma once

#include <functional>
#include <string>

namespace support::player {

/// Plays until the accomplish button of the order in the slot shows.
void FillOrder(int slot);
/// Plays the tutorial's steps up to the first order's serving, whose button then shows.
void PlayToTheFirstServe();
/// Plays the merge game from the open form to the last bite. `reached` is told the name of each stage.
void PlayThrough(const std::function<void(const std::string&)>& reached);

}  // namespace support::player
