/*
 * Turns the asset map's text into a flat list with one entry for each asset path. The first bundle
 * named for a path wins.
 */
#include "host/assets/AssetMap.h"

#include <set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace host {

using namespace engine;

std::vector<AssetHome> ParseAssetMap(std::string_view text) {
    std::vector<AssetHome> homes;
    // Holds views into the text, which outlives it.
    std::set<std::string_view> seen;
    for (const std::string_view line : Split(text, "\n")) {
        if (Trim(line).empty())
            continue;
        const std::vector<std::string_view> pieces = Split(Trim(line), "|");
        // "a.png,b.png|ui" gives two entries with the bundle "ui". A line without "|" is refused,
        // and pieces after the second are ignored.
        if (pieces.size() < 2 || !StaysInsideFolder(pieces[1])) {
            LogWarning("{} has a malformed line: {}", AssetMapFile, line);
            continue;
        }
        for (const std::string_view path : Split(pieces[0], ",")) {
            if (path.empty())
                continue;
            if (seen.insert(path).second)
                homes.push_back({std::string(path), std::string(pieces[1])});
            else
                LogWarning("{} names {} twice", AssetMapFile, path);
        }
    }
    return homes;
}

}  // namespace host
