#include "engine/scene/Episode.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/library/Library.h"
#include "engine/scene/EpisodeFile.h"
#include "engine/scene/Polygon.h"
#include "platform/ByteReader.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Names.h"

namespace {

// A grid coordinate: the float truncated toward zero, when that lies in 0 .. count - 1.
bool CellOf(float value, int32_t count, int32_t* cell) {
    if (!(value > -1.0f && value < static_cast<float>(count))) return false;  // also NaN
    *cell = static_cast<int32_t>(value);
    return *cell >= 0 && *cell < count;
}

// Truncates toward zero for a log line; values without an int are shown as 0.
int32_t LogInt(float value) {
    return value > -2147483648.0f && value < 2147483648.0f ? static_cast<int32_t>(value) : 0;
}

// A text that ends at its NUL inside [offset, offset + field); false when the field holds none
// or passes the end of the record.
bool ReadText(const ByteReader& record, size_t offset, size_t field, std::string* text) {
    const char* first = reinterpret_cast<const char*>(record.At(static_cast<int64_t>(offset)).Run(field));
    const void* nul = first ? std::memchr(first, 0, field) : nullptr;
    if (!nul) return false;
    text->assign(first, static_cast<const char*>(nul));
    return true;
}

}  // namespace

// ---- Level records ------------------------------------------------------------------------------

int32_t Level::LoadScene(const uint8_t* record, uint32_t length, EpisodeLoadReport* report) {
    using namespace EpisodeFile;
    const ByteReader fields(record, length);
    const float column = fields.At(kColumn).F32LE();
    const float row = fields.At(kRow).F32LE();
    Log::Printf("Loading scene %d,%d\n", LogInt(column), LogInt(row));

    std::string text;
    if (ReadText(fields, kBackground, kBackgroundField, &text))
        backgroundName = text;
    else
        report->Damage(EpisodeLoadReport::kTextWithoutNul, "Level %d,%d: background name without its end",
                       LogInt(column), LogInt(row));
    cAmbient = fields.At(kAmbient).I32LE();
    vSize = Vector2(fields.At(kWidth).F32LE(), fields.At(kHeight).F32LE());
    bUseParallax = fields.At(kUseParallax).U8();
    if (length > kParallaxName) {
        if (ReadText(fields, kParallaxName, length - kParallaxName, &text))
            sParallaxName = text;
        else
            report->Damage(EpisodeLoadReport::kTextWithoutNul, "Level %d,%d: parallax name without its end",
                           LogInt(column), LogInt(row));
    }

    const int32_t firstObject = fields.At(kFirstObject).I32LE();
    bool objectsFit = firstObject >= 0 && static_cast<uint32_t>(firstObject) <= length;
    if (!objectsFit)
        report->Damage(EpisodeLoadReport::kObjectsOutsideRecord,
                       "Level %d,%d: object records at %d outside the record", LogInt(column), LogInt(row),
                       firstObject);
    ByteReader objects = fields.At(objectsFit ? firstObject : int64_t{length});

    uint64_t groupRecords = 0;
    for (int g = 0; g < 3; ++g) groupRecords += fields.At(kGroupCounts + 4 * g).U32LE();
    for (uint64_t i = 0; objectsFit && i < groupRecords; ++i) {
        ObjectRecord object;
        if (!objects.Bytes(object.bytes, ObjectRecord::kSize)) {
            report->Damage(EpisodeLoadReport::kObjectsOutsideRecord,
                           "Level %d,%d: %llu object records leave the record", LogInt(column), LogInt(row),
                           static_cast<unsigned long long>(groupRecords - i));
            objectsFit = false;
            break;
        }
        if (!object.TextTerminated(ObjectRecord::kName) || !object.TextTerminated(ObjectRecord::kType)) {
            report->Damage(EpisodeLoadReport::kTextWithoutNul,
                           "Level %d,%d: object record with a name or type without its end", LogInt(column),
                           LogInt(row));
            continue;
        }
        const std::string type = object.Text(ObjectRecord::kType);
        const size_t dot = type.rfind('.');
        if (dot == std::string::npos) {
            report->Damage(EpisodeLoadReport::kTypeWithoutDot,
                           "Level %d,%d: object type '%s' without a library object", LogInt(column),
                           LogInt(row), type.c_str());
            continue;
        }
        const Vector2 at(object.F32(ObjectRecord::kPositionX), object.F32(ObjectRecord::kPositionY));
        if (Object* made = CreateObject(type.substr(0, dot), type.substr(dot + 1), &at))
            made->ReadRecord(object);
    }

    const uint32_t polygonRecords = fields.At(kPolygonCount).U32LE();
    for (uint32_t i = 0; objectsFit && i < polygonRecords; ++i) {
        // The record's first 128 bytes, read ahead: its size field says how far it reaches.
        ObjectRecord object;
        if (!objects.At(objects.Position()).Bytes(object.bytes, ObjectRecord::kSize)) {
            report->Damage(EpisodeLoadReport::kObjectsOutsideRecord,
                           "Level %d,%d: %u polygon records leave the record", LogInt(column), LogInt(row),
                           polygonRecords - i);
            break;
        }
        const uint32_t size = object.U32(ObjectRecord::kRecordSize);
        const uint32_t vertexCount = object.U16(ObjectRecord::kVertexCount);
        if (size < ObjectRecord::kSize || !objects.Has(size)) {
            report->Damage(EpisodeLoadReport::kObjectsOutsideRecord,
                           "Level %d,%d: polygon record of size %u does not fit the record", LogInt(column),
                           LogInt(row), size);
            break;
        }
        // The whole polygon record: its 128 bytes, then its vertex list.
        ByteReader vertexList = objects.Sub(size);
        vertexList.Skip(ObjectRecord::kSize);
        if (ObjectRecord::kSize + uint64_t{kVertexSize} * vertexCount > size) {
            report->Damage(EpisodeLoadReport::kPolygonVertices,
                           "Level %d,%d: %u vertices leave a polygon record of size %u", LogInt(column),
                           LogInt(row), vertexCount, size);
            continue;
        }
        if (!object.TextTerminated(ObjectRecord::kName) || !object.TextTerminated(ObjectRecord::kType)) {
            report->Damage(EpisodeLoadReport::kTextWithoutNul,
                           "Level %d,%d: polygon record with a name or type without its end", LogInt(column),
                           LogInt(row));
            continue;
        }
        const std::string type = object.Text(ObjectRecord::kType);
        if (type != "Polygon") {
            report->Damage(EpisodeLoadReport::kPolygonType, "Level %d,%d: polygon record of type '%s'",
                           LogInt(column), LogInt(row), type.c_str());
            continue;
        }
        const Vector2 at(object.F32(ObjectRecord::kPositionX), object.F32(ObjectRecord::kPositionY));
        auto* polygon = static_cast<Polygon*>(CreateObject(type, std::string(), &at));
        if (!polygon) continue;
        polygon->ReadRecord(object);
        polygon->sType = "Polygon";
        // All at once: a record may hold 65535 vertices, and naming them one by one renames every
        // earlier vertex each time.
        std::vector<Vector2> positions;
        positions.reserve(vertexCount);
        for (uint32_t v = 0; v < vertexCount; ++v) {
            const float x = vertexList.F32LE();
            const float y = vertexList.F32LE();
            positions.emplace_back(x, y);
        }
        polygon->AddVertices(positions, false);
    }

    if (!ReadText(fields, kLevelName, kLevelNameField, &text))
        report->Damage(EpisodeLoadReport::kTextWithoutNul, "Level %d,%d: level name without its end",
                       LogInt(column), LogInt(row));
    else if (!text.empty())
        sName = text;
    return static_cast<int32_t>(length);
}

// ---- Episode ------------------------------------------------------------------------------------

Episode::Episode() = default;

Episode::~Episode() {
    DeleteLevels();
}

bool Episode::Load(const std::string& filePath, EpisodeLoadReport* report) {
    using namespace EpisodeFile;
    EpisodeLoadReport ownReport;
    if (!report) report = &ownReport;
    report->SetPath(filePath);

    FileData file;
    if (!file.Load(filePath)) {
        Log::Printf("Episode::Load( %s ). File not found\n", filePath.c_str());
        return false;
    }
    const ByteReader bytes(file.data, file.size);
    const uint8_t* header = bytes.At(0).Run(kHeaderSize);
    if (!header || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        Log::Printf("Episode::Load( %s ). Not an episode file\n", filePath.c_str());
        return false;
    }
    const int32_t fileCols = bytes.At(kCols).I32LE();
    const int32_t fileRows = bytes.At(kRows).I32LE();
    if (fileCols < 1 || fileRows < 1 || int64_t{fileCols} * fileRows > kMaxCells) {
        Log::Printf("Episode::Load( %s ). Impossible grid %d x %d\n", filePath.c_str(), fileCols, fileRows);
        return false;
    }
    Create(fileCols, fileRows, filePath);

    int64_t offset = kHeaderSize;
    while (offset + kReadMargin < bytes.Size()) {
        const int32_t length = bytes.At(offset + kLength).I32LE();
        const uint8_t* record = bytes.At(offset).Run(length);
        if (length < static_cast<int32_t>(kMinLevelRecord) || !record) {
            report->Damage(EpisodeLoadReport::kLevelLength,
                           "Level record at %llu of length %d does not fit the file",
                           static_cast<unsigned long long>(offset), length);
            break;
        }
        const ByteReader fields(record, length);
        const float columnValue = fields.At(kColumn).F32LE();
        const float rowValue = fields.At(kRow).F32LE();
        int32_t column = 0, row = 0;
        Level* level = nullptr;
        if (CellOf(columnValue, cols, &column) && CellOf(rowValue, rows, &row))
            level = GetOrCreateLevel(column, row);
        if (level) {
            level->LoadScene(record, static_cast<uint32_t>(length), report);
        } else {
            report->Damage(EpisodeLoadReport::kCellOutsideGrid,
                           "Level record at %llu for cell %g,%g outside the grid",
                           static_cast<unsigned long long>(offset), columnValue, rowValue);
        }
        offset += length;
    }

    SplitPath(filePath, nullptr, &name, nullptr);
    SetCurrentLevel(0, 0);
    return true;
}

void Episode::DeleteLevels() {
    for (auto& level : levels) level.reset();
    levels.clear();
}

void Episode::Create(int32_t columns, int32_t rowCount, const std::string& filePath) {
    DeleteLevels();
    cols = columns > 0 ? columns : 0;
    rows = rowCount > 0 ? rowCount : 0;
    levels.resize(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    currentColumn = 0;
    currentRow = 0;
    Episodes::Current = this;
    path = filePath;
}

Level* Episode::GetOrCreateLevel(int32_t column, int32_t row) {
    if (column < 0 || column >= cols || row < 0 || row >= rows) return nullptr;
    auto& cell = levels[static_cast<size_t>(row) * cols + column];
    if (cell) return cell.get();
    cell = std::make_unique<Level>();
    char levelName[32];
    std::snprintf(levelName, sizeof levelName, "Level_%02d_%02d", column, row);
    cell->SetVariable("sName", levelName);
    cell->SetVariable("sType", "Level");
    cell->SetVariable("vPosition.x", std::to_string(column));
    cell->SetVariable("vPosition.y", std::to_string(row));
    cell->SetVariable("bActive", "1");
    cell->vSize = Vector2(800, 600);
    return cell.get();
}

Level* Episode::GetCurrentLevel() const {
    if (currentColumn < 0 || currentColumn >= cols || currentRow < 0 || currentRow >= rows) return nullptr;
    return levels[static_cast<size_t>(currentRow) * cols + currentColumn].get();
}

Level* Episode::FindLevel(const std::string& levelName) const {
    for (const auto& level : levels)
        if (level && EqualsNoCase(level->sName, levelName)) return level.get();
    return nullptr;
}

void Episode::SelectLevel(const std::string& levelName) {
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            const Level* level = levels[static_cast<size_t>(r) * cols + c].get();
            if (level && EqualsNoCase(level->sName, levelName)) {
                SetCurrentLevel(c, r);
                return;
            }
        }
}

void Episode::SetCurrentLevel(int32_t column, int32_t row) {
    Level* previous = GetCurrentLevel();
    if (column >= 0 && column < cols && row >= 0 && row < rows) {
        currentColumn = column;
        currentRow = row;
    }
    Level* next = GetCurrentLevel();
    // The previous background's image is loaded again when it is next needed.
    if (previous && next && previous->backgroundName != next->backgroundName)
        Libraries::ReleaseObjectData("Background", previous->backgroundName);
}

// ---- Episodes -----------------------------------------------------------------------------------

namespace Episodes {

std::vector<std::unique_ptr<Episode>> List;
Episode* Current = nullptr;

bool Load(const std::string& path) {
    auto episode = std::make_unique<Episode>();
    if (!episode->Load(path)) return false;
    Current = episode.get();
    List.push_back(std::move(episode));
    return true;
}

Episode* Find(const std::string& name) {
    for (const auto& episode : List)
        if (EqualsNoCase(episode->name, name)) return episode.get();
    return nullptr;
}

bool GoToLevel(const char* episodeName, const char* levelName) {
    if (!levelName) return false;
    if (episodeName) Current = Find(episodeName);
    if (Current) Current->SelectLevel(levelName);
    return true;
}

void DeleteAll() {
    List.clear();
    Current = nullptr;
}

namespace {
Level* FindLevelOf(const std::string& episodeName, const std::string& levelName) {
    Episode* episode = Find(episodeName);
    return episode ? episode->FindLevel(levelName) : nullptr;
}
}  // namespace

Level* SetLevelUpdateCallback(const std::string& episodeName, const std::string& levelName,
                              LevelUpdateCallback callback) {
    Level* level = FindLevelOf(episodeName, levelName);
    if (level) level->updateCallback = callback;
    return level;
}

Level* SetLevelDrawAfterCallback(const std::string& episodeName, const std::string& levelName,
                                 LevelDrawCallback callback) {
    Level* level = FindLevelOf(episodeName, levelName);
    if (level) level->drawAfterCallback = callback;
    return level;
}

Level* SetLevelDrawBeforeCallback(const std::string& episodeName, const std::string& levelName,
                                  LevelDrawCallback callback) {
    Level* level = FindLevelOf(episodeName, levelName);
    if (level) level->drawBeforeCallback = callback;
    return level;
}

}  // namespace Episodes
