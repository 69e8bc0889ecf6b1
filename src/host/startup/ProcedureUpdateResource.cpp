#include "host/startup/ProcedureUpdateResource.h"

#include <algorithm>

#include "framework/resources/Resources.h"
#include "framework/services/Core.h"
#include "host/base/GameEntry.h"
#include "host/base/ProjectSetting.h"
#include "host/script/LuaComponent.h"

namespace host {

using namespace engine;
using namespace framework;

namespace {

bool UpdatesWhilePlaying() {
    return GameEntry::Resource()->mode == ResourceMode::UpdateWhilePlaying;
}

std::optional<ResourceGroup> FindGroup(const std::string& name) {
    return name.empty() ? std::nullopt : GameEntry::Resource()->Catalog().FindGroup(name);
}

void ShowProgress(float progress) {
    GameEntry::Lua()->CallFunction("LuaCNewUpdate.ShowUpdateProgress", {progress});
}

}  // namespace

void ProcedureUpdateResource::OnEnter() {
    m_UpdateAllComplete = false;
    m_UpdateCount = 0;
    m_UpdateTotalZipLength = 0;
    m_PreloadGroupIndex = 0;
    m_UpdateLengthData.clear();
    const auto* groups = Machine().data[PreloadResourceGroupsKey].Unbox<std::vector<std::string>>();
    m_PreloadResourceGroups = groups ? *groups : std::vector<std::string>();
    Machine().data.Remove(PreloadResourceGroupsKey);

    for (const int id : {ResourceEvent::UpdateStarted, ResourceEvent::UpdateChanged})
        eventHelper.Subscribe(id, [this](const Value&, const EventBus::Args& args) { OnLengthChanged(*args); });
    eventHelper.Subscribe(LuaEventArgs::SureUpdate, [this](auto&, auto&) { StartDownloading(); });
    OnChecked(GameEntry::Resource()->CheckResources());
}

void ProcedureUpdateResource::OnUpdate(float, float) {
    if (m_UpdateAllComplete)
        Machine().ChangeTo<ProcedureEnterGame>();
}

void ProcedureUpdateResource::OnChecked(const ResourceCheck& check) {
    m_UpdateCount = check.updateCount;
    m_UpdateTotalZipLength = check.updateLength;
    if (m_UpdateCount <= 0)
        return Complete();
    if (UpdatesWhilePlaying()) {
        // Only what the preload groups still lack is asked for now; the rest waits until it is needed.
        const std::int64_t pending = PendingPreloadLength();
        if (pending <= 0)
            return Complete();
        m_UpdateTotalZipLength = pending;
    }
    AskPlayer();
}

void ProcedureUpdateResource::AskPlayer() const {
    GameEntry::Lua()->CallFunction("LuaCNewUpdate.RequestUpdatePkgFile",
                                   {std::min<std::int64_t>(m_UpdateTotalZipLength, INT32_MAX)});
}

void ProcedureUpdateResource::StartDownloading() {
    if (_downloading)  // a second acceptance would have the groups overtake each other
        return;
    m_PreloadGroupIndex = 0;
    if (UpdatesWhilePlaying())
        StartNextGroup();
    else
        Update(std::nullopt);
}

void ProcedureUpdateResource::StartNextGroup() {
    m_UpdateLengthData.clear();
    for (; m_PreloadGroupIndex < std::ssize(m_PreloadResourceGroups); ++m_PreloadGroupIndex)
        if (const std::string& group = m_PreloadResourceGroups[m_PreloadGroupIndex]; FindGroup(group))
            return Update(group);
    Complete();
}

void ProcedureUpdateResource::Update(std::optional<std::string> group) {
    _downloading = true;
    GameEntry::Resource()->UpdateResources(std::move(group),
                                           [self = Ref(this)](bool success) { self->OnUpdateFinished(success); });
}

void ProcedureUpdateResource::OnUpdateFinished(bool success) {
    _downloading = false;
    if (!UpdatesWhilePlaying()) {
        if (!success)
            framework::WriteError("The update has failed; the game goes on with the resources that it has");
        Complete();
    } else if (!success) {
        AskPlayer();
    } else {
        RefreshProgress();
        ++m_PreloadGroupIndex;
        StartNextGroup();
    }
}

void ProcedureUpdateResource::OnLengthChanged(const EventArgs& args) {
    const auto& event = dynamic_cast<const ResourceEvent&>(args);
    const auto entry = std::ranges::find(m_UpdateLengthData, event.name, &UpdateLengthData::Name);
    if (entry != m_UpdateLengthData.end()) {
        entry->Length = event.currentLength;
        RefreshProgress();
    } else if (event.kind == ResourceEvent::UpdateStarted) {
        m_UpdateLengthData.push_back({event.name});
    }
}

void ProcedureUpdateResource::RefreshProgress() const {
    std::int64_t done = 0;
    if (UpdatesWhilePlaying())
        done = m_UpdateTotalZipLength - PendingPreloadLength();
    else
        for (const UpdateLengthData& entry : m_UpdateLengthData)
            done += entry.Length;
    const auto total = static_cast<float>(m_UpdateTotalZipLength);
    ShowProgress(total > 0 ? Clamp01(static_cast<float>(done) / total) : 0);
}

std::int64_t ProcedureUpdateResource::PendingPreloadLength() const {
    std::int64_t pending = 0;
    for (const std::string& name : m_PreloadResourceGroups)
        if (const std::optional<ResourceGroup> group = FindGroup(name))
            pending += std::max<std::int64_t>(group->totalLength - group->readyLength, 0);
    return pending;
}

void ProcedureUpdateResource::Complete() {
    if (ProjectSetting::instance().unpackMode == UnpackMode::Google)
        GameEntry::Lua()->CallFunction("LuaCLoginProcessNewTracker.NotifyUpdateFinished");
    if (UpdatesWhilePlaying() && m_UpdateTotalZipLength > 0)
        ShowProgress(1);
    m_UpdateAllComplete = true;
}

}  // namespace host
