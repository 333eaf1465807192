#pragma once
// The episode file: a 4096-byte header ("0DEE", the grid's columns at 264 and rows at 268), then
// level records back to back, each a level header followed by its object records (128 bytes each,
// a polygon's with its vertex list after it). A reader takes a level record while its start plus
// 402 is less than the file size, so every file written here ends in 402 zero bytes.
//
// The layout, the writer (used by the episode tool and the tests) and the report of the damage
// that the loader finds and skips live here.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/ObjectRecord.h"
#include "platform/Vector2.h"

namespace EpisodeFile {

constexpr uint32_t kHeaderSize = 4096;
constexpr char kMagic[4] = {'0', 'D', 'E', 'E'};
constexpr size_t kCols = 264;  // int32
constexpr size_t kRows = 268;  // int32
// The loop rule: a level record is read while its start + kReadMargin < the file size.
constexpr uint32_t kReadMargin = 402;
// The largest grid the loader accepts, in cells.
constexpr int64_t kMaxCells = 65536;

// Offsets in a level record.
constexpr size_t kFirstObject = 0;  // int32, from the record's start
constexpr size_t kLength = 4;       // int32, the whole record with its object records
constexpr size_t kColumn = 8;       // float, truncated toward zero
constexpr size_t kRow = 12;         // float
constexpr size_t kBackground = 16;  // char[32]
constexpr size_t kBackgroundField = 32;
constexpr size_t kAmbient = 48;      // int32, 0x00BBGGRR
constexpr size_t kGroupCounts = 52;  // three uint32
constexpr size_t kLevelName = 72;    // char[64]
constexpr size_t kLevelNameField = 64;
constexpr size_t kPolygonCount = 136;  // uint32
constexpr size_t kWidth = 140;         // float
constexpr size_t kHeight = 144;        // float
constexpr size_t kUseParallax = 148;   // byte
constexpr size_t kParallaxName = 150;  // char[], to its NUL inside the record
// The smallest level record that holds every field before the parallax name.
constexpr uint32_t kMinLevelRecord = 150;
// The level header that the writer makes: the fields and a 252-byte parallax name field.
constexpr uint32_t kWrittenLevelHeader = 402;
constexpr size_t kVertexSize = 8;  // two floats after a polygon's record

// One polygon record and its vertices, relative to the polygon.
struct PolygonSource {
    ObjectRecord record;
    std::vector<Vector2> vertices;
};

// One level to write.
struct LevelSource {
    float column = 0;
    float row = 0;
    std::string name;        // at most 63 bytes; empty keeps the grid name
    std::string background;  // at most 31 bytes
    int32_t ambient = 0x202020;
    float width = 800;
    float height = 600;
    uint8_t useParallax = 0;
    std::string parallaxName;  // at most 251 bytes
    std::vector<ObjectRecord> groups[3];
    std::vector<PolygonSource> polygons;
};

// The header of an episode of cols x rows cells, without levels.
std::vector<uint8_t> Header(int32_t cols, int32_t rows);
// Appends one level record. Texts too long for their fields are cut; a polygon's size field and
// vertex count are set from its vertices.
void AppendLevel(std::vector<uint8_t>& file, const LevelSource& level);
// A whole file: the header, the levels and the 402 bytes that let the last one be read.
std::vector<uint8_t> Write(int32_t cols, int32_t rows, const std::vector<LevelSource>& levels);

}  // namespace EpisodeFile

// What the loader found damaged in one file. Every finding is kept (up to a limit) for the
// episode tool; each kind is logged once per file, naming the operation and the file.
class EpisodeLoadReport {
  public:
    enum Kind {
        kLevelLength,
        kCellOutsideGrid,
        kObjectsOutsideRecord,
        kTextWithoutNul,
        kTypeWithoutDot,
        kPolygonVertices,
        kPolygonType,
        kKindCount
    };

    explicit EpisodeLoadReport(std::string path = std::string());

    void SetPath(const std::string& path) { m_path = path; }
    void Damage(Kind kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
    bool Damaged() const { return m_count > 0; }
    uint64_t Count() const { return m_count; }
    const std::vector<std::string>& Messages() const { return m_messages; }

  private:
    std::string m_path;
    bool m_logged[kKindCount] = {};
    uint64_t m_count = 0;
    std::vector<std::string> m_messages;
};
