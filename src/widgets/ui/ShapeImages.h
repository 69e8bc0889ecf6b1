#pragma once

#include <vector>

#include "engine/ui/Image.h"

/// Images that are cut to a shape. Their sprite still covers the whole rectangle, and a change of their fields shows at
/// the next rebuild.
namespace widgets {

/// A disc or a pie.
class CircleImage : public engine::Image {
public:
    static void Describe(engine::TypeBuilder<CircleImage>& type);

    int Segements() const { return segements; }
    void SetSegements(int count) { segements = count; }
    float FillPercent() const { return fillPercent; }
    void SetFillPercent(float fraction) { fillPercent = fraction; }

protected:
    void OnPopulateMesh(engine::VertexList& mesh) override;

private:
    int segements = 40;
    float fillPercent = 1;
};

/// A rectangle with rounded corners, or a pie of one.
class RoundRectangleImage : public engine::Image {
public:
    static void Describe(engine::TypeBuilder<RoundRectangleImage>& type);

    int segements = 10;  ///< of each corner
    int roundRectangleRadius = 1;
    float fillPercent = 1;

protected:
    void OnPopulateMesh(engine::VertexList& mesh) override;
};

/// A polygon, drawn as a fan from the middle.
class CustomImage : public engine::Image {
public:
    static void Describe(engine::TypeBuilder<CustomImage>& type);

    /// Fractions of the size, from the middle.
    std::vector<engine::Vec2>& AllPoints() { return allPoints; }

protected:
    void OnPopulateMesh(engine::VertexList& mesh) override;

private:
    std::vector<engine::Vec2> allPoints;
};

/// The area under a polyline, as in a filled chart.
class BrokenLineImage : public engine::Image {
public:
    static void Describe(engine::TypeBuilder<BrokenLineImage>& type);

    float Width() const { return width; }
    void SetWidth(float value) { width = value; }
    float Height() const { return height; }
    void SetHeight(float value) { height = value; }
    /// From left to right in a space of `Width` by `Height`. The first and the last lie on the bottom edge.
    std::vector<engine::Vec2>& AllPoints() { return allPoints; }

protected:
    void OnPopulateMesh(engine::VertexList& mesh) override;

private:
    float width = 0;
    float height = 0;
    std::vector<engine::Vec2> allPoints;
};

}  // namespace widgets
