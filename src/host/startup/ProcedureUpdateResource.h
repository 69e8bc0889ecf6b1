#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/startup/Procedures.h"

namespace framework {
struct ResourceCheck;
}

namespace host {

/// Finds the resources that are out of date, lets the scripts ask the player, and downloads them: all of them, or only
/// the preload groups when the rest may be updated while playing.
class ProcedureUpdateResource final : public ProcedureBase {
public:
    static constexpr const char* PreloadResourceGroupsKey = "PreloadResourceGroups";

    void OnEnter() override;
    void OnUpdate(float, float) override;

private:
    struct UpdateLengthData {
        std::string Name;
        std::int64_t Length = 0;
    };

    void OnChecked(const framework::ResourceCheck& check);
    void AskPlayer() const;
    void StartDownloading();
    void StartNextGroup();
    void Update(std::optional<std::string> group);
    void OnUpdateFinished(bool success);
    void OnLengthChanged(const framework::EventArgs& args);
    void RefreshProgress() const;
    std::int64_t PendingPreloadLength() const;
    void Complete();

    std::vector<std::string> m_PreloadResourceGroups;
    bool m_UpdateAllComplete = false;
    int m_UpdateCount = 0;
    std::int64_t m_UpdateTotalZipLength = 0;
    int m_PreloadGroupIndex = 0;
    std::vector<UpdateLengthData> m_UpdateLengthData;
    bool _downloading = false;
};

}  // namespace host
