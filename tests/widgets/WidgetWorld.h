#pragma once

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "support/UiWorld.h"
#include "widgets/Module.h"

namespace widgets {

class WidgetWorld : public support::UiWorld {
protected:
    WidgetWorld() { RegisterTypes(engine::The<engine::TypeRegistry>()); }

    /// The mesh of a new node of 200 x 100 with these components.
    const engine::VertexList& MeshOf(const std::string& components) {
        return Show(R"({"size": [200, 100], "components": {)" + components + "}}")->Get<engine::Graphic>()->Mesh();
    }
};

MATCHER_P2(IsAt, x, y, "") {
    *result_listener << "at " << arg.x << ", " << arg.y;
    return std::abs(arg.x - x) < 0.01 && std::abs(arg.y - y) < 0.01;
}

}  // namespace widgets
