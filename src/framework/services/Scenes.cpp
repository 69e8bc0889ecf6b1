/*
 * Loads scenes by asset name in routines and keeps an entry for each, holding first the running
 * routine and then the root node.
 */
#include "framework/services/Scenes.h"

#include "engine/scene/Template.h"
#include "framework/resources/Resources.h"

namespace framework {

using namespace engine;

void Scenes::Load(const std::string& assetName, std::function<void(Ref<Node>)> callback) {
    // An entry with neither a root nor a running routine, as a failed load leaves behind, may be
    // loaded again.
    if (const Entry& entry = _scenes[assetName]; entry.root || entry.loading.IsRunning())
        throw Error("The scene {} is loaded already", assetName);
    _scenes[assetName].loading = StartRoutine(Run(assetName, std::move(callback)));
}

Routine Scenes::Run(std::string assetName, std::function<void(Ref<Node>)> callback) {
    Ref<Node> root;
    try {
        const std::shared_ptr<Template> scene = co_await FindService<Resources>()->LoadScene(assetName);
        root = scene->Create();
        // Stored before the callback runs, so LoadedNames already lists the scene there.
        _scenes[assetName].root = root;
    } catch (const std::exception& error) {
        LogException(error, this);
    }
    if (callback)
        callback(root);
}

void Scenes::Unload(const std::string& assetName) {
    // Taking the entry out first frees the name for a new Load.
    if (const auto entry = _scenes.extract(assetName)) {
        entry.mapped().loading.Stop();
        Destroy(entry.mapped().root);
    }
}

std::vector<std::string> Scenes::LoadedNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _scenes)
        if (entry.root)
            names.push_back(name);
    return names;
}

}  // namespace framework
