#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/services/Service.h"

namespace framework {

/// Loads scenes from the resources, beside what is there already.
class Scenes final : public Service {
public:
    /// Throws when the scene is loaded or loading. The callback gets its root, or nothing after a failure.
    void Load(const std::string& assetName, std::function<void(engine::Ref<engine::Node> root)> callback = {});
    /// Also ends its loading.
    void Unload(const std::string& assetName);
    std::vector<std::string> LoadedNames() const;

private:
    struct Entry {
        engine::RoutineHandle loading;
        engine::Ref<engine::Node> root;
    };

    engine::Routine Run(std::string assetName, std::function<void(engine::Ref<engine::Node>)> callback);

    std::map<std::string, Entry> _scenes;
};

}  // namespace framework
