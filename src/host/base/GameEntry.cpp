#include "host/base/GameEntry.h"

#include "framework/resources/Resources.h"
#include "framework/services/Core.h"
#include "framework/services/Entities.h"
#include "framework/services/Forms.h"
#include "framework/services/Procedures.h"
#include "framework/services/Scenes.h"
#include "framework/services/Sounds.h"
#include "framework/services/Stores.h"
#include "framework/services/Transfers.h"
#include "host/script/LuaComponent.h"

namespace host {
namespace {

template <class... Services>
void Fill(std::tuple<engine::Ref<Services>...>& slots) {
    slots = {framework::FindService<Services>()...};
}

}  // namespace

void GameEntry::Restart() {
    Base()->Restart();
}

void GameEntry::SaveSettings() {
    if (Setting())
        Setting()->Save();
}

void GameEntry::OnStart() {
    Fill(engine::The<Slots>());
}

}  // namespace host
