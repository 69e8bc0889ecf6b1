#pragma once

#include <string>
#include <string_view>

namespace host {

/// Opens and closes the one UI form that holds the merge game.
struct QuickPlayUIForm {
    static constexpr const char* UiFormAssetNameWithoutAssetsPrefix =
        "Package/Prefabs/UI/UIWeChat/Direct1/Prefab/MergeUI.prefab";
    static constexpr const char* UiGroupName = "OpeningPlot";
    static constexpr int Priority = 1000;
    static constexpr bool PauseCoveredUIForm = false;

    /// Does nothing while the form is open or loading.
    static void Open();
    static void Close();
    /// Trimmed, and beginning with "Assets/".
    static std::string NormalizeAssetName(std::string_view name);
};

}  // namespace host
