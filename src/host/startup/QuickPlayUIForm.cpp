#include "host/startup/QuickPlayUIForm.h"

#include "engine/core/Strings.h"
#include "framework/services/Forms.h"
#include "host/base/GameEntry.h"

namespace host {

using namespace engine;

namespace {

struct FormState {
    /// The form that `Open` opened. Serial ids begin again after a restart, so it must also be the merge form.
    Ref<framework::Form> OwnForm(const framework::Forms& forms) const {
        const Ref<framework::Form> form = forms.Find(s_SerialId);
        return form && form->AssetName() == s_FullAssetName ? form : nullptr;
    }

    const std::string s_FullAssetName =
        QuickPlayUIForm::NormalizeAssetName(QuickPlayUIForm::UiFormAssetNameWithoutAssetsPrefix);
    int s_SerialId = 0;
};

}  // namespace

void QuickPlayUIForm::Open() {
    const Ref<framework::Forms> forms = GameEntry::UI();
    FormState& state = The<FormState>();
    const std::string& name = state.s_FullAssetName;
    if (forms && !forms->Find(name) && !forms->IsLoading(name) && forms->HasGroup(UiGroupName))
        state.s_SerialId = forms->Open(name, UiGroupName, {Priority, PauseCoveredUIForm});
}

void QuickPlayUIForm::Close() {
    const Ref<framework::Forms> forms = GameEntry::UI();
    if (!forms)
        return;
    FormState& state = The<FormState>();
    const Ref<framework::Form> own = state.OwnForm(*forms);
    if (const Ref<framework::Form> form = own ? own : forms->Find(state.s_FullAssetName)) {
        state.s_SerialId = 0;
        forms->Close(form->Serial());
    }
}

std::string QuickPlayUIForm::NormalizeAssetName(std::string_view name) {
    const std::string trimmed(Trim(name));
    return trimmed.starts_with("Assets/") ? trimmed : "Assets/" + trimmed;
}

}  // namespace host
