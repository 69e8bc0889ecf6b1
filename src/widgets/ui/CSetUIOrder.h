#pragma once

#include "engine/scene/Component.h"

namespace widgets {

/// Gives its node a canvas of its own that sorts on the UI layer, wherever the node stands in the hierarchy.
class CSetUIOrder : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CSetUIOrder>& type);

    void OnStart() override;

    int m_order = 3;
};

}  // namespace widgets
