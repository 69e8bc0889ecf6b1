#pragma once

#include "engine/scene/Node.h"

namespace host {

/// Operations with which screens are built and arranged.
class UIUtils {
public:
    /// Does nothing for an absent node.
    static void SetActive(engine::Ref<engine::Node> node, bool active) {
        if (node)
            node->SetActive(active);
    }
};

}  // namespace host
