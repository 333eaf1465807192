#include "engine/scene/EpisodeFile.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/Log.h"

namespace EpisodeFile {
namespace {

template <typename T>
void Put(std::vector<uint8_t>& file, size_t offset, T value) {
    std::memcpy(file.data() + offset, &value, sizeof value);
}

// Copies at most field - 1 bytes and leaves the rest zero (the buffer is zero already).
void PutText(std::vector<uint8_t>& file, size_t offset, size_t field, const std::string& text) {
    const size_t length = text.size() < field ? text.size() : field - 1;
    std::memcpy(file.data() + offset, text.data(), length);
}

}  // namespace

std::vector<uint8_t> Header(int32_t cols, int32_t rows) {
    std::vector<uint8_t> file(kHeaderSize, 0);
    std::memcpy(file.data(), kMagic, sizeof kMagic);
    Put(file, kCols, cols);
    Put(file, kRows, rows);
    return file;
}

void AppendLevel(std::vector<uint8_t>& file, const LevelSource& level) {
    uint64_t length = kWrittenLevelHeader;
    for (const auto& group : level.groups) length += ObjectRecord::kSize * group.size();
    for (const auto& polygon : level.polygons)
        length += ObjectRecord::kSize + kVertexSize * polygon.vertices.size();
    const size_t start = file.size();
    file.resize(start + length, 0);
    Put(file, start + kFirstObject, static_cast<int32_t>(kWrittenLevelHeader));
    Put(file, start + kLength, static_cast<int32_t>(length));
    Put(file, start + kColumn, level.column);
    Put(file, start + kRow, level.row);
    PutText(file, start + kBackground, kBackgroundField, level.background);
    Put(file, start + kAmbient, level.ambient);
    for (int g = 0; g < 3; ++g)
        Put(file, start + kGroupCounts + 4 * g, static_cast<uint32_t>(level.groups[g].size()));
    PutText(file, start + kLevelName, kLevelNameField, level.name);
    Put(file, start + kPolygonCount, static_cast<uint32_t>(level.polygons.size()));
    Put(file, start + kWidth, level.width);
    Put(file, start + kHeight, level.height);
    file[start + kUseParallax] = level.useParallax;
    PutText(file, start + kParallaxName, kWrittenLevelHeader - kParallaxName, level.parallaxName);
    size_t at = start + kWrittenLevelHeader;
    for (const auto& group : level.groups) {
        for (const auto& record : group) {
            std::memcpy(file.data() + at, record.bytes, ObjectRecord::kSize);
            at += ObjectRecord::kSize;
        }
    }
    for (const auto& polygon : level.polygons) {
        ObjectRecord record = polygon.record;
        record.SetU32(ObjectRecord::kRecordSize,
                      static_cast<uint32_t>(ObjectRecord::kSize + kVertexSize * polygon.vertices.size()));
        record.SetU16(ObjectRecord::kVertexCount, static_cast<uint16_t>(polygon.vertices.size()));
        std::memcpy(file.data() + at, record.bytes, ObjectRecord::kSize);
        at += ObjectRecord::kSize;
        for (const auto& vertex : polygon.vertices) {
            Put(file, at, vertex.x);
            Put(file, at + 4, vertex.y);
            at += kVertexSize;
        }
    }
}

std::vector<uint8_t> Write(int32_t cols, int32_t rows, const std::vector<LevelSource>& levels) {
    std::vector<uint8_t> file = Header(cols, rows);
    for (const auto& level : levels) AppendLevel(file, level);
    file.resize(file.size() + kReadMargin, 0);
    return file;
}

}  // namespace EpisodeFile

namespace {
// Findings kept for the report; a file that is damaged all over still uses little memory.
constexpr size_t kMaxMessages = 1000;
}  // namespace

EpisodeLoadReport::EpisodeLoadReport(std::string path) : m_path(std::move(path)) {}

void EpisodeLoadReport::Damage(Kind kind, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ++m_count;
    if (m_messages.size() < kMaxMessages) m_messages.emplace_back(text);
    if (m_logged[kind]) return;
    m_logged[kind] = true;
    Log::Printf("Episode::Load( %s ). %s\n", m_path.c_str(), text);
}
