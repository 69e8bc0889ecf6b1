/*
 * Runs the packing from end to end: reads the content folder into memory, takes out the two
 * control files, bakes art and sounds, and publishes the planned bundles. The file map is changed
 * in place by each step and finally moved into the plan.
 */
#include "pack/steps/Pack.h"

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/crypto/Crypto.h"
#include "pack/steps/Art.h"
#include "pack/steps/Bundles.h"
#include "pack/steps/Publish.h"
#include "pack/steps/Sounds.h"

namespace pack {
namespace {

using namespace engine;

Files ReadFolder(const std::string& folder) {
    Files files;
    // The directory iterator promises no order; the sorted map is what makes the later steps
    // repeatable.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with('.'))
            files[entry.path().lexically_relative(folder)] = ReadFile(entry.path());
    return files;
}

// Removes the file as well, so that no bundle rule has to account for it.
std::string Take(Files& files, const std::string& path) {
    auto taken = files.extract(path);
    if (!taken)
        throw Error("The content folder has no {}", path);
    return std::move(taken.mapped());
}

/// The settings with the signing key's public key in `updatePublicKey`, if they name none.
std::string Trusting(const std::string& settings, const Options& options) {
    const Value values = ParseJson(settings, "settings.json");
    if (!values.IsMap())
        throw Error("settings.json is no object");
    // A key already named wins, and the text is then passed on unchanged.
    if (!values["updatePublicKey"].ToText().empty())
        return settings;
    ValueMap trusting = values.AsMap();
    trusting.Set("updatePublicKey", ToBase64(PublicKeyOfEd25519(options.signingKey)));
    return ToJson(trusting, 2) + "\n";
}

}  // namespace

void Pack(const Options& options) {
    Files files = ReadFolder(options.source);
    const std::string settings = Take(files, "settings.json");
    const std::string rules = Take(files, "bundles.json");
    // Baking comes before planning, because the rules are matched against the baked files.
    BakeArt(files, options.source);
    BakeSounds(files);

    ReplaceFile(options.out + "/settings.json", options.signingKey.empty() ? settings : Trusting(settings, options));
    Publish(PlanBundles(rules, std::move(files)), options);
}

}  // namespace pack
