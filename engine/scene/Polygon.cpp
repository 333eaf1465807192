#include "engine/scene/Polygon.h"

#include <cmath>

#include "platform/Names.h"

PolygonVertex::PolygonVertex(const Vector2& position) {
    vPosition = position;
    vSize = Vector2(6, 6);
    pivot = Vector2(3, 3);
    sType = "Vertex";
}

namespace {

constexpr auto kVertexDescribed = DescribeList({"sName", "sType", "vPosition"}, kObjectVariables);

constexpr Variable<Polygon> kPolygonVariables[] = {
    {"cColor", VariableType::Color, &Polygon::cColor},
    {"bClosed", VariableType::Bool, &Polygon::bClosed},
};

constexpr auto kPolygonDescribed =
    DescribeList({"sName", "sType", "vPosition", "cColor", "bActive", "bCastShadow", "bObstacle", "bClosed"},
                 kPolygonVariables, kObjectVariables);

}  // namespace

void PolygonVertex::Describe(std::vector<VariableDecl>& list) {
    AppendDeclarations(list, kVertexDescribed);
}

// A vertex has no variables of its own: Object's, then its own line for a name Object lacks.
bool PolygonVertex::Access(const std::string& name, std::string* value, bool set) {
    return AccessByTable<Object>(*this, {}, "PolygonVertex", name, value, set);
}

Polygon::Polygon() = default;

Polygon::~Polygon() = default;

void Polygon::Describe(std::vector<VariableDecl>& list) {
    AppendDeclarations(list, kPolygonDescribed);
}

bool Polygon::Access(const std::string& name, std::string* value, bool set) {
    return AccessByTable<Object>(*this, kPolygonVariables, "Poly", name, value, set);
}

bool Polygon::HitTest(const Vector2& point, Object** hit) {
    for (auto& vertex : vertices) {
        const Vector2 p = vertex.GetWorldPosition();
        const float dx = point.x - p.x;
        const float dy = point.y - p.y;
        if (std::sqrt(dx * dx + dy * dy) < 5.0f) {
            if (hit) *hit = &vertex;
            return true;
        }
    }
    std::vector<PolygonEdge> edges;
    BuildEdges(edges);
    for (const auto& e : edges) {
        // distance = |dy*x - dx*y + c| / length < 2, without the division: a zero-length edge
        // then compares 0 < 0 and never hits.
        const float length = std::sqrt(e.dy * e.dy + e.dx * e.dx);
        if (std::fabs(e.dy * point.x - e.dx * point.y + e.c) < 2.0f * length) return true;
    }
    return false;
}

void Polygon::WriteRecord(ObjectRecord& record) {
    Object::WriteRecord(record);
    record.SetU32(ObjectRecord::kColor, static_cast<uint32_t>(cColor));
    record.SetU16(ObjectRecord::kVertexCount, static_cast<uint16_t>(vertices.size()));
    if (bClosed) record.bytes[ObjectRecord::kFlags2] |= 1u << 3;
    record.SetU32(ObjectRecord::kRecordSize,
                  static_cast<uint32_t>(ObjectRecord::kSize + 8 * vertices.size()));
}

void Polygon::ReadRecord(const ObjectRecord& record) {
    Object::ReadRecord(record);
    cColor = static_cast<int32_t>(record.U32(ObjectRecord::kColor));
    bClosed = (record.bytes[ObjectRecord::kFlags2] >> 3) & 1;
}

void Polygon::AddVertex(const Vector2& position, bool levelCoordinates) {
    AddVertices({position}, levelCoordinates);
}

void Polygon::AddVertices(const std::vector<Vector2>& positions, bool levelCoordinates) {
    for (const Vector2& position : positions) {
        Vector2 relative = position;
        if (levelCoordinates) relative = Vector2(position.x - vPosition.x, position.y - vPosition.y);
        vertices.emplace_back(relative);
    }
    RenumberVertices();
}

void Polygon::RenumberVertices() {
    const std::string base = GetName(true);
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].sName = base + "_V" + std::to_string(i + 1);
        vertices[i].parent = this;
    }
}

bool Polygon::RemoveVertex(const std::string& name) {
    for (auto it = vertices.begin(); it != vertices.end(); ++it) {
        if (EqualsNoCase(it->sName, name)) {
            vertices.erase(it);
            // The vertices after it moved; their parent is still this polygon.
            return true;
        }
    }
    return false;
}

int Polygon::GetVertexPositions(std::vector<Vector2>& positions, bool world) const {
    for (const auto& vertex : vertices) {
        Vector2 p = vertex.GetWorldPosition();
        if (!world) p = Vector2(p.x - vPosition.x, p.y - vPosition.y);
        positions.push_back(p);
    }
    return static_cast<int>(vertices.size());
}

int Polygon::BuildEdges(std::vector<PolygonEdge>& edges) const {
    std::vector<Vector2> points;
    GetVertexPositions(points, true);
    if (points.size() < 2) return 0;
    if (bClosed) points.push_back(points.front());
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2& p = points[i];
        const Vector2& q = points[i + 1];
        PolygonEdge e;
        e.x1 = p.x;
        e.y1 = p.y;
        e.x2 = q.x;
        e.y2 = q.y;
        e.active = 0;
        e.dy = q.y - p.y;
        e.dx = q.x - p.x;
        e.c = e.dx * p.y - e.dy * p.x;
        edges.push_back(e);
    }
    return static_cast<int>(edges.size());
}
