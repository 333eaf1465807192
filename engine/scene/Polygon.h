#pragma once
// Polygons: an outline of vertices that the light map uses for shadows. The polygon owns its
// vertices by value; each vertex's position is relative to the polygon and its name is the
// polygon's full name with "_V" and its place in the list, counted from 1.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

class PolygonVertex : public Object {
  public:
    explicit PolygonVertex(const Vector2& position);

    // sName, sType, vPosition.
    void Describe(std::vector<VariableDecl>& list) override;
    bool Access(const std::string& name, std::string* value, bool set) override;
};

// One edge as the polygon hands it out. Its line is the set of points with dy*x - dx*y + c = 0.
struct PolygonEdge {
    float x1 = 0, y1 = 0;
    float x2 = 0, y2 = 0;
    uint8_t active = 0;
    float dy = 0;
    float dx = 0;
    float c = 0;
};

class Polygon : public Object {
  public:
    Polygon();
    ~Polygon() override;
    // The vertices point back at their polygon.
    Polygon(const Polygon&) = delete;
    Polygon& operator=(const Polygon&) = delete;

    // sName, sType, vPosition, cColor, bActive, bCastShadow, bObstacle, bClosed.
    void Describe(std::vector<VariableDecl>& list) override;
    bool Access(const std::string& name, std::string* value, bool set) override;
    // A vertex within 5 of the point (given through `hit`), else any edge's line within 2.
    bool HitTest(const Vector2& point, Object** hit) override;
    bool RemoveChild(const std::string& name) override { return RemoveVertex(name); }
    void WriteRecord(ObjectRecord& record) override;
    void ReadRecord(const ObjectRecord& record) override;

    // Appends a vertex; with `levelCoordinates` the polygon's position is subtracted first.
    // Every vertex is then renumbered.
    void AddVertex(const Vector2& position, bool levelCoordinates);
    // Appends the vertices in order and renumbers once: the names are those that adding them one
    // by one gives, in time linear in the count (loaders add thousands at once).
    void AddVertices(const std::vector<Vector2>& positions, bool levelCoordinates);
    void RenumberVertices();
    // Removes the first vertex whose name equals `name` without regard to case; no renumbering.
    bool RemoveVertex(const std::string& name);
    // Appends one position per vertex (world positions, or relative to vPosition) and returns
    // the number of vertices.
    int GetVertexPositions(std::vector<Vector2>& positions, bool world) const;
    // Appends the edges (n - 1 open, n closed, none under two vertices); returns the list's size.
    int BuildEdges(std::vector<PolygonEdge>& edges) const;

    int32_t cColor = 0xffffff;
    // A pointer to a vertex stays valid only until the list changes.
    std::vector<PolygonVertex> vertices;
    uint8_t bClosed = 1;
};
