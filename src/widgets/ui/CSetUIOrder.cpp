/*
 * OnStart copies m_order to the node's canvas, adding one if needed, so a later change of the
 * field does not reach the canvas by itself.
 */
#include "widgets/ui/CSetUIOrder.h"

#include "engine/ui/Canvas.h"

namespace widgets {

using namespace engine;

void CSetUIOrder::Describe(TypeBuilder<CSetUIOrder>& type) {
    type.Base<Component>().Field("m_order", &CSetUIOrder::m_order);
}

void CSetUIOrder::OnStart() {
    const Ref<Canvas> canvas = Owner().GetOrAdd<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(m_order);
    canvas->SetSortingLayer("uiLayer");
}

}  // namespace widgets
