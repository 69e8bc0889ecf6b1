#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "framework/services/Jobs.h"
#include "framework/services/Service.h"

namespace framework {

class Form;

/// The game's side of a UI form. The framework's own handling shows and hides the form's node.
class FormLogic : public engine::Component {
public:
    engine::Ref<Form> GetForm() const;

    virtual void OnInit(const engine::Value& /*userData*/) {}
    virtual void OnRecycle() {}
    virtual void OnOpen(const engine::Value& /*userData*/) { SetVisible(true); }
    virtual void OnClose(bool /*shuttingDown*/, const engine::Value& /*userData*/) { SetVisible(false); }
    virtual void OnPause() { SetVisible(false); }
    virtual void OnResume() { SetVisible(true); }
    virtual void OnCover() {}
    virtual void OnReveal() {}
    virtual void OnRefocus(const engine::Value& /*userData*/) {}
    /// Every frame while the form is open and not paused.
    virtual void OnFormUpdate(float /*elapsed*/, float /*realElapsed*/) {}
    /// Seconds of the unscaled clock until `OnFormUpdate` next has work, as `Component::SecondsToNextUpdate` says.
    virtual double SecondsToNextFormUpdate() const { return 0; }
    virtual void OnDepthChanged(int /*groupDepth*/, int /*depthInGroup*/) {}
    virtual void SetVisible(bool visible);
};

/// Stands for a group of forms in the scene.
class FormGroupHelper : public engine::Component {
public:
    virtual void SetDepth(int depth) = 0;
};

/// A stack of forms. The topmost covers the others, and may pause them.
class FormGroup final : public engine::Object {
public:
    std::string name;
    int depth = 0;
    engine::Ref<FormGroupHelper> helper;
    /// The topmost first.
    std::vector<engine::Ref<Form>> forms;
};

/// The framework's side of a UI form.
class Form final : public engine::Component {
public:
    int Serial() const { return _serial; }
    const std::string& AssetName() const { return _assetName; }
    engine::Ref<FormGroup> Group() const { return _group; }
    engine::Ref<FormLogic> Logic() const { return _logic; }
    const engine::Value& UserData() const { return _userData; }

private:
    friend class Forms;

    /// Calls the logic while it exists. An exception ends only that call.
    template <class... Parameters, class... Arguments>
    void Tell(void (FormLogic::*step)(Parameters...), const Arguments&... arguments) {
        if (FormLogic* logic = _logic.Get())
            engine::Guarded(logic, [&] { (logic->*step)(arguments...); });
    }

    int _serial = 0;
    std::string _assetName;
    std::shared_ptr<engine::Asset> _asset;
    engine::Ref<FormGroup> _group;
    engine::Ref<FormLogic> _logic;
    engine::Value _userData;
    int _depthInGroup = 0;
    bool _pausesCovered = false;
    bool _open = false;
    bool _covered = true;
    bool _paused = true;
};

/// Makes and releases the nodes of forms.
class FormHelper : public engine::Component {
public:
    virtual engine::Value InstantiateUIForm(const std::shared_ptr<engine::Asset>& asset) = 0;
    virtual engine::Ref<Form> CreateUIForm(const engine::Value& instance, FormGroup& group,
                                           const engine::Value& userData) = 0;
    virtual void ReleaseUIForm(const std::shared_ptr<engine::Asset>& asset, const engine::Value& instance) = 0;
};

struct FormOptions {
    int priority = 0;  ///< of its loading
    bool pausesCovered = false;
    engine::Value userData;
};

/// Opens UI forms from the resources, in groups. Every opening makes a new form.
class Forms final : public Service {
public:
    static void Describe(engine::TypeBuilder<Forms>& type);

    void AddGroup(const std::string& name, int depth);
    bool HasGroup(const std::string& name) const { return _groups.contains(name); }

    /// Answers the form's serial id at once; the form opens when its asset has loaded. Throws for an unknown group.
    int Open(const std::string& assetName, const std::string& group, FormOptions options = {});
    /// Also ends a form's loading. A form that is gone is ignored.
    void Close(int serial, const engine::Value& userData = {});
    void CloseAll();
    /// Brings the form to the top of its group.
    void Refocus(int serial, const engine::Value& userData = {});

    engine::Ref<Form> Find(int serial) const;
    engine::Ref<Form> Find(std::string_view assetName) const;
    bool IsLoading(int serial) const { return _loading.Has(serial); }
    bool IsLoading(std::string_view assetName) const { return _loading.Has(assetName); }

    void OnWake() override;
    void OnUpdate() override;
    double SecondsToNextUpdate() const override;
    void OnDestroy() override;

    engine::Event<engine::Ref<Form>> onOpened;
    /// With the form's serial id and asset name.
    engine::Event<int, const std::string&> onClosed;
    engine::Event<int, const std::string&> onFailed;

private:
    struct GroupSetting {
        static void Describe(engine::TypeBuilder<GroupSetting>& type);

        std::string name;
        int depth = 0;
    };

    engine::Routine Load(int serial, std::string assetName, FormGroup* group, FormOptions options);
    void Show(Form& form);
    void Refresh(FormGroup& group);
    void Settle(Form& form, bool covered, bool paused);

    std::string _helperType;
    std::string _groupHelperType;
    std::vector<GroupSetting> _groupSettings;
    engine::Ref<FormHelper> _helper;
    std::map<std::string, FormGroup> _groups;
    std::map<int, engine::Ref<Form>> _forms;
    Jobs _loading;
    int _serial = 0;
    bool _shuttingDown = false;
};

}  // namespace framework
