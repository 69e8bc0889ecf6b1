#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class ScrollView;
}

namespace widgets {

/// One cell of a list: its place, from the content's upper left corner, and the node that shows it while it is in view.
struct CellInfo {
    engine::Vec3 pos;
    engine::Ref<engine::Node> obj;
};

/// Hidden nodes that wait to be used again; last in, first out.
class NodePool {
public:
    /// Makes the last node that still exists an active child of `parent`. When there is none, it copies `original` and
    /// hands the copy to `onCopied` first.
    engine::Ref<engine::Node> Take(const engine::Node& original, engine::Node& parent,
                                   const std::function<void(engine::Node&)>& onCopied = {});
    void Put(engine::Ref<engine::Node> node);

private:
    std::vector<engine::Ref<engine::Node>> _nodes;
};

/// The geometry of a list, as it is scrolled now.
struct ListView {
    int axis = 1;  ///< along which it scrolls
    int perLine = 1;
    engine::Vec2 cellSize;
    float spacing = 0;
    float offset = 0;  ///< the content's anchored position
    float length = 0;  ///< of the viewport
    bool seesTouchingCells = false;
    std::span<const engine::Vec2> ownSizes;

    /// Lists run to the right or downwards.
    float Forward() const { return axis == 0 ? 1.0f : -1.0f; }
    float Pitch() const { return cellSize[axis] + spacing; }
    int LinesFor(int cells) const { return engine::CeilToInt(static_cast<double>(cells) / perLine); }
    float LengthOf(std::size_t index) const { return index < ownSizes.size() ? ownSizes[index][axis] : cellSize[axis]; }
    /// The place of a cell in a grid whose first line begins `start` from the content's leading edge.
    engine::Vec3 PlaceOf(int index, float start = 0) const;

    bool Sees(engine::Vec3 place, float cellLength) const {
        const float start = (offset + place[axis]) * Forward();
        return seesTouchingCells ? start >= -cellLength && start <= length : start > -cellLength && start < length;
    }
};

/// What the scrolling lists share: only the cells in view have a node, which is named by the cell's index and filled by
/// a callback.
class CellRecycler {
public:
    /// Takes a cell's node and its number, from 1.
    using CellCallback = std::function<void(engine::Node& cell, int number)>;

    virtual ~CellRecycler() = default;

    /// These two fill again what is in view.
    virtual void UpdateList();
    void UpdateCell(int number);
    /// Forgets the callbacks for cells.
    virtual void DisposeAll() { m_FuncCallBackFunc = nullptr; }

    virtual engine::Ref<engine::Node> GetPoolsObj() = 0;
    virtual void SetPoolsObj(engine::Ref<engine::Node> cell) { poolsObj.Put(cell); }

    /// Calls the callback, if there is one. The number is read from the cell's name unless it is given.
    static void Func(const CellCallback& callback, engine::Node& cell, bool isUpdate = false);
    static void Func(const CellCallback& callback, int number, engine::Node& cell, bool isUpdate = false);

    std::vector<CellInfo> m_CellInfos;
    int m_MaxCount = -1;
    /// The first and the last cell that were in view when the cells were last laid out.
    int m_MinIndex = -1;
    int m_MaxIndex = -1;
    /// Whether showing a list again returns all nodes to the pool first.
    bool m_IsClearList = false;

protected:
    /// What has happened to the cells, and so what a node that stays in view needs.
    enum class Change { Scrolled, Moved, Replaced };

    virtual ListView View() const = 0;

    static int IndexOf(const engine::Node& cell);
    /// Removes the listeners that code has added to the scroll view.
    static void DropListeners(engine::ScrollView& scrollView);
    /// Keeps a node's anchors if they suit a list along that axis, and otherwise stretches it across the leading edge.
    static void FitAnchors(engine::Node& node, int axis);
    static void SetLength(engine::Node& node, int axis, float length);
    static void SetOffset(engine::Node& node, int axis, float offset);

    /// Makes the table that long, and tells how many of the old cells it has kept.
    int ResizeCells(int count);
    void RefreshCells(Change change);
    /// Gives a cell a node or takes it away. True when the node is new to the cell.
    bool SetInView(CellInfo& cell, bool inView);

    CellCallback m_FuncCallBackFunc;
    NodePool poolsObj;
    bool m_isInited = false;  ///< set up
    bool m_IsInited = false;  ///< a list has been shown
};

}  // namespace widgets
