#include <gtest/gtest.h>

#include <cmath>

#include "core/Runtime/UI/CoordinateDecorator.h"
#include "core/Runtime/UI/QorCoordinate.h"
#include "core/Runtime/UI/QorLineGraph.h"
#include "core/Runtime/UI/RadarChart.h"
#include "core/Runtime/UI/UISkewImage.h"
#include "host/testing/UiFixture.h"

namespace {

using namespace Host;
using Qor::UI::CoordinateDecorator;
using Qor::UI::QorCoordinate;
using Qor::UI::QorLineGraph;

class Counting : public CoordinateDecorator {
public:
    void Decorate() override { ++calls; }
    int calls = 0;
};

class ChartsTest : public Testing::UiFixture {
protected:
    template <typename G>
    G* Make(const std::string& name, Vector2 size = {200, 100}) {
        return MakeRect(name, canvas->transform(), {}, size)->gameObject()->template AddComponent<G>();
    }
    static const UIMesh& Build(Graphic* g) {
        g->SetVerticesDirty();
        g->Rebuild(CanvasUpdate::PreRender);
        return g->mesh();
    }
    static Vector2 At(const UIMesh& m, int v) { return {m.vertices[v].position.x, m.vertices[v].position.y}; }
};

TEST_F(ChartsTest, RadarValuesAreClampedBySetValueOnly) {
    auto* chart = Make<RadarChart>("Radar");
    chart->SetValue(1.5f, -1, 0.5f, 0, 1);
    EXPECT_EQ(chart->values, (std::vector<float>{1, 0, 0.5f, 0, 1}));
    chart->SetValueByIndex(2, 1.5f);
    EXPECT_EQ(chart->values[2], 1.5f);
    chart->SetValueByIndex(9, 1);  // no such axis
    EXPECT_EQ(chart->values.size(), 5u);
}

TEST_F(ChartsTest, AFullRadarIsAPentagonWithAxisZeroAtTheTop) {
    auto* chart = Make<RadarChart>("Radar");
    chart->angleOffset = 90;
    chart->SetValue(1, 1, 1, 1, 1);
    const UIMesh& mesh = Build(chart);
    // Per axis: outline, wedge (and a spoke from axis 1 on), then the spoke of axis 0.
    ASSERT_EQ(mesh.vertices.size(), (5 * 2 + 4 + 1) * 4u);
    const Vector2 top{0, 50};
    // Axis 0's wedge (the second quad): its value point at the top centre, its inner points at the centre.
    Testing::ExpectNear(At(mesh, 4), top);
    Testing::ExpectNear(At(mesh, 5), {0, 0});
    Testing::ExpectNear(At(mesh, 6), {0, 0});
    const float a = (90 + 72) * Mathf::Deg2Rad;
    Testing::ExpectNear(At(mesh, 7), {100 * std::cos(a), 50 * std::sin(a)});
    EXPECT_EQ(mesh.vertices[4].color, Color32(chart->color()));
    EXPECT_EQ(mesh.vertices[0].color, Color32(chart->splitLineColor)) << "the outline first";

    // As a band, only the outer fifth of each wedge.
    chart->isFill = false;
    const UIMesh& band = Build(chart);
    Testing::ExpectNear(At(band, 5), top * 0.8f);
}

TEST_F(ChartsTest, ALevelBandIsThickAlongY) {
    const RadarChart::Quad q = RadarChart::GetLine({0, 10}, {30, 10}, Color32(255, 0, 0, 255), 4);
    const Vector3 corners[4] = {{0, 12, 0}, {30, 12, 0}, {30, 8, 0}, {0, 8, 0}};
    for (int k = 0; k < 4; ++k) Testing::ExpectNear(q[k].position, corners[k]);
    EXPECT_EQ(q[2].uv0.x, 1);
    EXPECT_EQ(q[2].uv0.y, 0);
}

TEST_F(ChartsTest, AxesTicksAndArrowHeads) {
    auto* axes = Make<QorCoordinate>("Axes");
    axes->m_XLength = 100;
    axes->m_XCut = 4;
    axes->m_OriginOffset = {-50, -20};
    const UIMesh& mesh = Build(axes);
    ASSERT_EQ(mesh.vertices.size(), 4u * 5);
    for (int i = 1; i <= 4; ++i) {
        // A tick's lower-left corner stands 1 (the half thickness) left of its place.
        Testing::ExpectNear(At(mesh, 4 * i), {-50 + 20.0f * static_cast<float>(i) - 1, -20});
    }
    axes->m_ArrowLength = 6;
    axes->m_YLength = 40;
    const UIMesh& arrows = Build(axes);
    ASSERT_EQ(arrows.vertices.size(), 4u * 6 + 6);
    Testing::ExpectNear(At(arrows, 24 + 1), {-50 + 100 + 1.73f * 6, -20 + 1});
    EXPECT_EQ(arrows.indices.size(), 6u * 6 + 6);
}

TEST_F(ChartsTest, LineGraphsDrawSegmentsAndTheirJoints) {
    auto* graph = Make<QorLineGraph>("Graph");
    graph->m_LineWidth = 2;
    graph->m_LogicPosList = {{0, 0}};
    EXPECT_TRUE(Build(graph).vertices.empty());

    graph->m_LogicPosList = {{0, 0}, {10, 0}, {20, 10}};
    const UIMesh& mesh = Build(graph);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    Testing::ExpectNear(At(mesh, 2), {10, 2});  // the level segment's band lies above it
    const float s = std::sqrt(0.5f) * 2;
    Testing::ExpectNear(At(mesh, 6), {20 - s, 10 + s});
    ASSERT_EQ(mesh.indices.size(), 6u * 2 + 3);
    EXPECT_EQ(std::vector<int>(mesh.indices.end() - 3, mesh.indices.end()), (std::vector<int>{2, 4, 7}));

    // Curves: short ones straight, longer ones in pieces around their control point.
    graph->m_Bezier = true;
    graph->m_LogicPosList = {{0, 0}, {10, 10}};
    EXPECT_EQ(Build(graph).vertices.size(), 4u);
    graph->m_LogicPosList = {{0, 0}, {100, 40}};
    const UIMesh& curve = Build(graph);
    ASSERT_EQ(curve.vertices.size(), 40u);
    // The middle point of the curve is lerp(lerp(s, C, .5), lerp(C, e, .5), .5) with C = (50, 10).
    Testing::ExpectNear(At(curve, 5 * 4), {50, 15});

    // Through a coordinate system the points are converted.
    auto* axes = Make<QorCoordinate>("Axes");
    axes->m_XLength = 200;
    axes->m_YLength = 100;
    axes->m_XAxisVal = {0, 10};
    axes->m_YAxisVal = {0, 10};
    graph->m_Bezier = false;
    graph->m_Coordinate = axes;
    graph->m_LogicPosList = {{0, 0}, {10, 0}};
    Testing::ExpectNear(At(Build(graph), 1), {200, 0});
}

TEST_F(ChartsTest, ADecoratorSitsOnItsLogicalPoint) {
    auto* axes = Make<QorCoordinate>("Axes");
    axes->m_OriginOffset = {-80, -30};
    axes->m_XLength = 160;
    axes->m_YLength = 60;
    axes->m_XAxisVal = {10, 20};
    axes->m_YAxisVal = {0, 5};
    RectTransform* pin = MakeRect("Pin", axes->transform(), {}, {4, 4});
    auto* decorator = pin->gameObject()->AddComponent<CoordinateDecorator>();
    EXPECT_EQ(decorator->BindCoordinateOf(), axes);
    struct Case {
        Vector2 logic, real;
    };
    for (const Case& c : {Case{{10, 0}, {-80, -30}}, Case{{20, 5}, {80, 30}}, Case{{15, 2.5f}, {0, 0}}}) {
        decorator->SetLogicPos(c.logic);
        const Vector3 p = pin->localPosition();
        Testing::ExpectNear(Vector2{p.x, p.y}, c.real);
    }
    // Moved again when the axes change.
    axes->m_XLength = 320;
    axes->SetVerticesDirty();
    EXPECT_NEAR(pin->localPosition().x, 80, 1e-3f);
    // An empty range puts the point at the origin along it instead of dividing by zero.
    axes->m_XAxisVal = {3, 3};
    decorator->SetLogicPos({7, 5});
    EXPECT_NEAR(pin->localPosition().x, -80, 1e-3f);
    EXPECT_NEAR(pin->localPosition().y, 30, 1e-3f);

    // Without a coordinate system it follows only its own graphic, and lets go of it when destroyed.
    RectTransform* loose = MakeRect("Loose", canvas->transform(), {}, {4, 4});
    auto* image = loose->gameObject()->AddComponent<Image>();
    auto* free = loose->gameObject()->AddComponent<Counting>();
    EXPECT_EQ(free->BindCoordinateOf(), nullptr);
    const int before = free->calls;
    image->SetVerticesDirty();
    EXPECT_EQ(free->calls, before + 1);
    world().DestroyImmediate(free);
    image->SetVerticesDirty();
}

TEST_F(ChartsTest, SkewingOneCornerMovesOnlyItsVertex) {
    auto* image = Make<UISkewImage>("Skew", {100, 50});
    const UIMesh plain = Build(image);
    image->SetOffsetRightTop({10, 5, 0});
    const UIMesh& skewed = Build(image);
    ASSERT_EQ(skewed.vertices.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const Vector3 moved = k == 2 ? Vector3{10, 5, 0} : Vector3{};
        Testing::ExpectNear(skewed.vertices[k].position, plain.vertices[k].position + moved);
    }
    EXPECT_EQ(image->GetOffsetVector(7), image->OffsetRightButtom());
}

}  // namespace
