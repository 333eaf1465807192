#include "engine/scene/Polygon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"

namespace {

using testing_support::LogCapture;

std::vector<std::string> VertexNames(const Polygon& p) {
    std::vector<std::string> names;
    for (const auto& v : p.vertices) names.push_back(v.sName);
    return names;
}

TEST(PolygonTest, ANewPolygonIsClosedWhiteAndEmpty) {
    Polygon p;
    EXPECT_EQ(p.bClosed, 1);
    EXPECT_EQ(p.cColor, 0xffffff);
    std::vector<PolygonEdge> edges;
    EXPECT_EQ(p.BuildEdges(edges), 0);
    p.AddVertex(Vector2(1, 1), false);
    EXPECT_EQ(p.BuildEdges(edges), 0);
    const PolygonVertex v(Vector2(4, 5));
    EXPECT_EQ(v.sType, "Vertex");
    EXPECT_TRUE(v.vSize.Equals(Vector2(6, 6)));
    EXPECT_TRUE(v.pivot.Equals(Vector2(3, 3)));
}

TEST(PolygonTest, VerticesAreNamedAfterThePolygonAndKeepTheirNamesOnRemoval) {
    Polygon p;
    p.sName = "Poly7";
    for (int i = 0; i < 3; ++i) p.AddVertex(Vector2(float(i), 0), false);
    EXPECT_EQ(VertexNames(p), (std::vector<std::string>{"Poly7_V1", "Poly7_V2", "Poly7_V3"}));
    EXPECT_EQ(p.vertices[0].GetName(true), "Poly7.Poly7_V1");
    EXPECT_TRUE(p.RemoveChild("Poly7_v2"));
    EXPECT_EQ(VertexNames(p), (std::vector<std::string>{"Poly7_V1", "Poly7_V3"}));
    EXPECT_FALSE(p.RemoveVertex("Poly7_V9"));
    p.AddVertex(Vector2(5, 5), false);
    EXPECT_EQ(VertexNames(p), (std::vector<std::string>{"Poly7_V1", "Poly7_V2", "Poly7_V3"}));
    for (const auto& v : p.vertices) EXPECT_EQ(v.parent, &p);
}

TEST(PolygonTest, AddingManyAtOnceGivesTheNamesOfAddingOneByOne) {
    const std::vector<Vector2> positions = {Vector2(110, 60), Vector2(120, 50), Vector2(100, 50)};
    const struct {
        const char* label;
        bool levelCoordinates;
        bool gapFirst;  // two vertices before, the first of them removed
    } cases[] = {
        {"empty", false, false},
        {"level coordinates", true, false},
        {"after a removal", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Object parent;
        parent.sName = "Level_01_02";
        Polygon one, many;
        for (Polygon* p : {&one, &many}) {
            p->sName = "Wall";
            p->parent = &parent;
            p->vPosition = Vector2(100, 50);
            if (c.gapFirst) {
                p->AddVertex(Vector2(0, 0), false);
                p->AddVertex(Vector2(1, 1), false);
                p->RemoveVertex("Wall_V1");
            }
        }
        for (const Vector2& at : positions) one.AddVertex(at, c.levelCoordinates);
        many.AddVertices(positions, c.levelCoordinates);
        ASSERT_EQ(many.vertices.size(), one.vertices.size());
        EXPECT_EQ(VertexNames(many), VertexNames(one));
        EXPECT_EQ(many.vertices.back().sName, "Level_01_02.Wall_V" + std::to_string(many.vertices.size()));
        for (size_t i = 0; i < many.vertices.size(); ++i) {
            EXPECT_TRUE(many.vertices[i].vPosition.Equals(one.vertices[i].vPosition)) << i;
            EXPECT_EQ(many.vertices[i].parent, &many) << i;
        }
    }
}

TEST(PolygonTest, LevelCoordinatesAreMadeRelative) {
    Polygon p;
    p.vPosition = Vector2(100, 50);
    p.AddVertex(Vector2(110, 60), true);
    EXPECT_TRUE(p.vertices[0].vPosition.Equals(Vector2(10, 10)));
    std::vector<Vector2> world, relative;
    EXPECT_EQ(p.GetVertexPositions(world, true), 1);
    p.GetVertexPositions(relative, false);
    EXPECT_TRUE(world[0].Equals(Vector2(110, 60)));
    EXPECT_TRUE(relative[0].Equals(Vector2(10, 10)));
}

TEST(PolygonTest, EdgesCloseBackToTheFirstVertex) {
    Polygon p;
    p.vPosition = Vector2(1, 2);
    p.AddVertex(Vector2(0, 0), false);
    p.AddVertex(Vector2(10, 0), false);
    p.AddVertex(Vector2(10, 5), false);
    std::vector<PolygonEdge> edges;
    EXPECT_EQ(p.BuildEdges(edges), 3);
    EXPECT_EQ(edges[2].x1, 11);
    EXPECT_EQ(edges[2].y1, 7);
    EXPECT_EQ(edges[2].x2, 1);
    EXPECT_EQ(edges[2].y2, 2);
    EXPECT_EQ(edges[0].dx, 10);
    EXPECT_EQ(edges[0].dy, 0);
    EXPECT_EQ(edges[0].c, 10 * 2.0f);
    EXPECT_EQ(edges[0].active, 0);
    p.bClosed = 0;
    edges.clear();
    EXPECT_EQ(p.BuildEdges(edges), 2);
}

TEST(PolygonTest, HitTestFindsVerticesThenInfiniteEdgeLines) {
    Polygon p;
    p.bClosed = 0;
    p.AddVertex(Vector2(0, 0), false);
    p.AddVertex(Vector2(10, 0), false);
    const struct {
        float x, y;
        bool hit;
        int vertex;  // -1: an edge hit, the out place untouched
    } cases[] = {{5, 1.5f, true, -1},  {5, 2, false, -1}, {50, 1, true, -1},  {0, 4.9f, true, 0},
                 {10, -4.9f, true, 1}, {0, 5, false, -1}, {-3, -4, false, -1}};
    for (const auto& c : cases) {
        Object* hit = nullptr;
        EXPECT_EQ(p.HitTest(Vector2(c.x, c.y), &hit), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(hit, c.vertex < 0 ? nullptr : &p.vertices[c.vertex]) << c.x << "," << c.y;
    }

    Polygon flat;
    flat.AddVertex(Vector2(0, 0), false);
    flat.AddVertex(Vector2(0, 0), false);
    EXPECT_FALSE(flat.HitTest(Vector2(30, 0), nullptr));  // a zero-length edge has no line
}

TEST(PolygonTest, RecordsCarryColourClosedAndTheVertexCount) {
    Polygon p;
    p.sName = "Wall";
    p.sType = "Polygon";
    p.cColor = 0x0000ff;
    p.bClosed = 0;
    p.AddVertex(Vector2(1, 1), false);
    p.AddVertex(Vector2(2, 2), false);
    ObjectRecord r;
    p.WriteRecord(r);
    EXPECT_EQ(r.U32(ObjectRecord::kRecordSize), 128u + 16u);
    EXPECT_EQ(r.U16(ObjectRecord::kVertexCount), 2);
    EXPECT_EQ(r.bytes[ObjectRecord::kFlags2] & 0x08, 0);
    Polygon back;
    r.bytes[ObjectRecord::kFlags2] |= 0x08;
    back.ReadRecord(r);
    EXPECT_EQ(back.cColor, 0x0000ff);
    EXPECT_EQ(back.bClosed, 1);
    EXPECT_TRUE(back.vertices.empty());
}

TEST(PolygonTest, UnknownNamesAreLoggedAsPolyAndPolygonVertex) {
    LogCapture log;
    Polygon p;
    EXPECT_TRUE(p.SetVariable("bClosed", "0"));
    EXPECT_FALSE(p.SetVariable("nRadius", "1"));
    PolygonVertex v(Vector2(0, 0));
    EXPECT_FALSE(v.SetVariable("cColor", "1"));
    EXPECT_EQ(LogCapture::Lines(),
              (std::vector<std::string>{"Variable 'nRadius' not found for class Object\n",
                                        "Variable 'nRadius' not found for class Poly\n",
                                        "Variable 'cColor' not found for class Object\n",
                                        "Variable 'cColor' not found for class PolygonVertex\n"}));
}

}  // namespace
