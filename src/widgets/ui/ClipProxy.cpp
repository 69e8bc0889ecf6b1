/*
 * Hands Cull and SetClipRect on to a list of graphics that OnWake fixes, after the base class has
 * handled the call for the proxy itself. Graphics added below the proxy later do not join the list
 * by themselves.
 */
#include "widgets/ui/ClipProxy.h"

namespace widgets {

using namespace engine;

void ClipProxy::Describe(TypeBuilder<ClipProxy>& type) {
    type.Base<Graphic>().Field("_manualMaskables", &ClipProxy::_manualMaskables);
}

void ClipProxy::OnWake() {
    _maskableList = _manualMaskables.empty() ? Owner().GetAllInChildren<Graphic>() : _manualMaskables;
}

void ClipProxy::Cull(const Rect& clipRect, bool valid) {
    Graphic::Cull(clipRect, valid);
    Forward(&Graphic::Cull, clipRect, valid);
}

void ClipProxy::SetClipRect(const Rect& clipRect, bool valid) {
    Graphic::SetClipRect(clipRect, valid);
    Forward(&Graphic::SetClipRect, clipRect, valid);
}

void ClipProxy::Forward(void (Graphic::*call)(const Rect&, bool), const Rect& clipRect, bool valid) {
    if (std::exchange(_forwarding, true))  // two proxies may list each other
        return;
    // Made only after the check, so that a nested call which returns early leaves the flag set for
    // the outer one.
    const ScopeExit done([this] { _forwarding = false; });
    for (const Ref<Graphic> graphic : _maskableList)
        if (graphic && graphic != this)
            (*graphic.*call)(clipRect, valid);
}

}  // namespace widgets
