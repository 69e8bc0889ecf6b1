#pragma once

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "merge/Boards.h"
#include "merge/Module.h"
#include "merge/Player.h"
#include "merge/board/MergeGridView.h"
#include "support/Driver.h"
#include "support/World.h"

/// The shipped game on a canvas of its own, with the time scale at 0, which none of its animations may mind.
class MergeWorld : public support::World {
protected:
    MergeWorld() {
        merge::RegisterTypes(engine::The<engine::TypeRegistry>());
        MountContent();
        engine::The<engine::Time>().SetScale(0);
        engine::The<engine::Logger>().printing = false;
        canvas = Build(R"({"name": "Canvas", "components": {"Canvas": {}, "CanvasScaler": {}}})");
    }

    /// Makes the game without waking it, so that the test can change its fields before `Open`.
    void Prepare() {
        form = Build(R"({"name": "Form", "template": "templates/merge/Game", "active": false})", canvas);
        game = form->Get<merge::GameManager>();
        game->randomSeed = 1;
        view = game->gridView;
        orders = game->ordersView;
    }

    /// With another board, and with no order and no tutorial. Types 1 to 6 are a chain, and 9 produces 1.
    void Prepare(const boards::Rows& rows) {
        Prepare();
        game->config = std::make_shared<merge::MergeGameConfig>(*game->config);
        game->config->materials[8]->flags = merge::MergeMaterialFlags::Producer;
        game->config->materials[8]->producibleTypes = {1};
        boards::Lay(*game->config, rows);
        game->issueFirstOrderAndBeginTutorialOnStart = false;
    }

    void Open() {
        form->SetActive(true);
        Step(2);
    }

    void Open(const boards::Rows& rows) {
        Prepare(rows);
        Open();
    }

    static std::string At(int col, int row = 0) { return support::player::NameOf({col, row}); }
    boards::Rows Board() const { return boards::RowsOf(*game->Grid()); }

    /// The board as the cells show it. A box is given the item that the model hides in it.
    boards::Rows Shown() const {
        const merge::MergeGrid& grid = *game->Grid();
        boards::Rows rows(grid.Rows());
        for (int key = 0; key < grid.CellCount(); ++key) {
            const merge::Cell cell = merge::CellOfKey(key, grid.Columns());
            engine::Node& node = *view->TryGetCellRect(cell);
            const engine::Image& icon = *node.GetAt<engine::Image>("Icon");
            const bool boxed = node.Find("Box")->IsActive();
            int index = boxed ? grid.GetCell(cell) : -1;
            for (int each = 0; each < grid.MaterialTypeCount() && icon.IsActiveAndEnabled(); ++each)
                if (icon.GetSprite() == game->config->GetIcon(each))
                    index = boxed ? 98 : each;
            rows[cell.row] += boards::CellText(cell, index, node.Find("Locked")->IsActive(), boxed);
        }
        return rows;
    }

    /// The cells whose child of that name is shown, row by row.
    std::vector<std::string> CellsWith(std::string_view part) const {
        std::vector<std::string> names;
        for (int key = 0; key < game->Grid()->CellCount(); ++key)
            if (const auto node = view->TryGetCellRect(merge::CellOfKey(key, game->Grid()->Columns()));
                node->Find(part)->IsActive())
                names.push_back(node->Name());
        return names;
    }

    engine::Ref<engine::Node> canvas;
    engine::Ref<engine::Node> form;
    engine::Ref<merge::GameManager> game;
    engine::Ref<merge::MergeGridView> view;
    engine::Ref<merge::MergeOrdersView> orders;
};
