#include "tools/episode/EpisodeSource.h"

#include <charconv>
#include <memory>
#include <set>
#include <vector>

#include "engine/scene/Element.h"
#include "engine/scene/Item.h"
#include "engine/scene/Light.h"
#include "engine/scene/Polygon.h"

namespace {

constexpr int32_t kMaxGridSide = 256;

// Splits a line into words at blanks; double quotes group blanks into a word and are dropped.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Unquote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

bool ParseFloatWord(const std::string& word, float* out) {
    const char* first = word.data();
    const char* last = first + word.size();
    if (first != last && *first == '+') ++first;
    const auto result = std::from_chars(first, last, *out);
    return result.ec == std::errc() && result.ptr == last && first != last;
}

bool ParseIntWord(const std::string& word, int64_t* out) {
    const char* first = word.data();
    const char* last = first + word.size();
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && word[1] == 'x') {
        first += 2;
        base = 16;
    }
    const auto result = std::from_chars(first, last, *out, base);
    return result.ec == std::errc() && result.ptr == last && first != last;
}

// The value of a variable in the form its prefix asks for.
bool ValidValue(const std::string& variable, const std::string& value) {
    int64_t number = 0;
    float real = 0;
    switch (variable[0]) {
        case 'b':
            return value == "0" || value == "1" || value == "true" || value == "false";
        case 'n':
            return ParseIntWord(value, &number) && number >= INT32_MIN && number <= INT32_MAX;
        case 'c':
            return ParseIntWord(value, &number) && number >= 0 && number <= 0x7FFFFFFF;
        case 'v':
            return ParseFloatWord(value, &real);
        default:
            return true;
    }
}

struct Range {
    const char* name;
    int64_t low, high;
};

class Parser {
  public:
    Parser(const std::string& sourceName, EpisodeSource* out, std::vector<std::string>* errors)
        : m_sourceName(sourceName), m_out(out), m_errors(errors) {}

    void Line(int number, const std::string& raw) {
        m_line = number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') return;
        if (line.front() == '[') return SectionLine(line);
        const std::vector<std::string> words = Words(line);
        if (words[0] == "object" || words[0] == "polygon" || words[0] == "vertex") return ObjectLine(words);
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return Error("expected KEY = VALUE, object, polygon or vertex");
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Unquote(Trim(line.substr(equals + 1)));
        if (m_section == Section::Episode)
            EpisodeKey(key, value);
        else if (m_section == Section::Level)
            LevelKey(key, value);
        else
            Error("a key outside a section");
    }

    void Finish() {
        FlushPolygon();
        if (!m_sawEpisode) Error("no [episode] section");
    }

  private:
    enum class Section { None, Episode, Level };

    void Error(const std::string& message) {
        m_errors->push_back(m_sourceName + ":" + std::to_string(m_line) + ": " + message);
    }

    void SectionLine(const std::string& line) {
        FlushPolygon();
        if (line.back() != ']') return Error("a section header ends in ]");
        const std::vector<std::string> words = Words(line.substr(1, line.size() - 2));
        if (words.size() == 1 && words[0] == "episode") {
            if (m_sawEpisode || !m_out->levels.empty()) return Error("[episode] comes once, first");
            m_sawEpisode = true;
            m_section = Section::Episode;
            return;
        }
        if (words.size() != 3 || words[0] != "level")
            return Error("expected [episode] or [level COLUMN ROW]");
        if (!m_sawEpisode || m_out->cols < 1 || m_out->rows < 1)
            return Error("[episode] with cols and rows comes before the levels");
        int64_t column = 0, row = 0;
        if (!ParseIntWord(words[1], &column) || !ParseIntWord(words[2], &row) || column < 0 ||
            column >= m_out->cols || row < 0 || row >= m_out->rows)
            return Error("the level's cell lies outside the grid");
        if (!m_cells.insert({column, row}).second) return Error("a second section for the same cell");
        m_out->levels.emplace_back();
        m_level = &m_out->levels.back();
        m_level->column = static_cast<float>(column);
        m_level->row = static_cast<float>(row);
        m_section = Section::Level;
    }

    void EpisodeKey(const std::string& key, const std::string& value) {
        int64_t number = 0;
        if (key != "cols" && key != "rows") return Error("unknown key '" + key + "' in [episode]");
        if (!ParseIntWord(value, &number) || number < 1 || number > kMaxGridSide)
            return Error(key + " takes a whole number from 1 to 256");
        (key == "cols" ? m_out->cols : m_out->rows) = static_cast<int32_t>(number);
    }

    void LevelKey(const std::string& key, const std::string& value) {
        FlushPolygon();
        int64_t number = 0;
        if (key == "name") {
            if (value.size() > 63) return Error("a level name holds at most 63 bytes");
            m_level->name = value;
        } else if (key == "background") {
            if (value.size() > 31) return Error("a background name holds at most 31 bytes");
            m_level->background = value;
        } else if (key == "ambient") {
            if (!ParseIntWord(value, &number) || number < 0 || number > 0xFFFFFFFF)
                return Error("ambient takes a colour, 0x and hexadecimal digits or decimal");
            m_level->ambient = static_cast<int32_t>(static_cast<uint32_t>(number));
        } else if (key == "size") {
            const std::vector<std::string> parts = Words(value);
            float width = 0, height = 0;
            if (parts.size() != 2 || !ParseFloatWord(parts[0], &width) ||
                !ParseFloatWord(parts[1], &height) || !(width > 0) || !(height > 0))
                return Error("size takes two positive numbers");
            m_level->width = width;
            m_level->height = height;
        } else if (key == "parallax") {
            if (value != "0" && value != "1") return Error("parallax takes 0 or 1");
            m_level->useParallax = value == "1";
        } else if (key == "parallaxName") {
            if (value.size() > 251) return Error("a parallax name holds at most 251 bytes");
            m_level->parallaxName = value;
        } else {
            Error("unknown level key '" + key + "'");
        }
    }

    void ObjectLine(const std::vector<std::string>& words) {
        if (m_section != Section::Level) return Error("objects belong to a [level] section");
        if (words[0] == "vertex") {
            Vector2 at;
            if (!m_polygon) return Error("a vertex follows a polygon");
            if (words.size() != 3 || !ParseFloatWord(words[1], &at.x) || !ParseFloatWord(words[2], &at.y))
                return Error("expected vertex X Y");
            if (m_vertices.size() >= 65535) return Error("a polygon holds at most 65535 vertices");
            m_vertices.push_back(at);
            return;
        }
        FlushPolygon();
        const bool isPolygon = words[0] == "polygon";
        const size_t first = isPolygon ? 1 : 2;
        if (words.size() < first + 2)
            return Error(isPolygon ? "expected polygon X Y" : "expected object TYPE X Y");
        Vector2 at;
        if (!ParseFloatWord(words[first], &at.x) || !ParseFloatWord(words[first + 1], &at.y))
            return Error("the position takes two numbers");
        const std::string type = isPolygon ? "Polygon" : words[1];
        const size_t dot = type.rfind('.');
        if (!isPolygon && (dot == std::string::npos || dot == 0 || dot + 1 == type.size()))
            return Error("the type is a library name, a dot and an object name");
        if (type.size() > 31) return Error("a type text holds at most 31 bytes");
        const std::string library = isPolygon ? type : type.substr(0, dot);

        std::unique_ptr<Object> object;
        std::vector<std::string> kept = {
            "sName",    "nLife",  "bActive", "bBreakable",  "bObstacle",   "bLadder",    "bWater",
            "bVisible", "bFlipX", "bFlipY",  "bCastShadow", "vPosition.x", "vPosition.y"};
        std::vector<Range> ranges = {{"nLife", 0, 65535}};
        if (isPolygon) {
            object = std::make_unique<Polygon>();
            kept.insert(kept.end(), {"cColor", "bClosed"});
        } else if (library == "Element") {
            object = std::make_unique<Element>();
            kept.insert(kept.end(), {"nSort", "nOpaque", "bFirstPlane"});
            ranges.push_back({"nSort", -32768, 32767});
            ranges.push_back({"nOpaque", 0, 65535});
        } else if (library == "Light") {
            object = std::make_unique<Light>();
            kept.insert(kept.end(), {"cColor", "nRadius"});
            ranges.push_back({"nRadius", 0, 65535});
        } else if (library == "Item") {
            object = std::make_unique<Item>();
            kept.push_back("nScore");
            ranges.push_back({"nScore", 0, 65535});
        } else {
            object = std::make_unique<Object>();
        }
        object->sType = type;
        object->sName = library + std::to_string(++m_objectNumber);
        for (size_t i = first + 2; i < words.size(); ++i) {
            const size_t equals = words[i].find('=');
            if (equals == std::string::npos || equals == 0)
                return Error("expected VARIABLE=VALUE, not '" + words[i] + "'");
            const std::string variable = words[i].substr(0, equals);
            const std::string value = words[i].substr(equals + 1);
            bool known = false;
            for (const auto& name : kept) known = known || name == variable;
            if (!known) return Error("'" + variable + "' is no variable that a " + library + " record keeps");
            if (!ValidValue(variable, value)) return Error("'" + value + "' is no value for " + variable);
            for (const auto& range : ranges) {
                int64_t number = 0;
                if (variable == range.name &&
                    (!ParseIntWord(value, &number) || number < range.low || number > range.high))
                    return Error(variable + " lies from " + std::to_string(range.low) + " to " +
                                 std::to_string(range.high));
            }
            if (variable == "sName" && value.size() > 31) return Error("a name holds at most 31 bytes");
            object->SetVariable(variable, value);
        }
        object->vPosition = at;

        if (isPolygon) {
            m_polygon.reset(static_cast<Polygon*>(object.release()));
            m_polygon->RenumberVertices();
            return;
        }
        ObjectRecord record;
        object->WriteRecord(record);
        const int group = library == "Light" ? 1 : library == "Item" ? 2 : 0;
        m_level->groups[group].push_back(record);
    }

    void FlushPolygon() {
        if (!m_polygon) return;
        m_polygon->AddVertices(m_vertices, false);
        m_vertices.clear();
        EpisodeFile::PolygonSource source;
        m_polygon->WriteRecord(source.record);
        for (const auto& vertex : m_polygon->vertices) source.vertices.push_back(vertex.vPosition);
        m_level->polygons.push_back(std::move(source));
        m_polygon.reset();
    }

    std::string m_sourceName;
    EpisodeSource* m_out;
    std::vector<std::string>* m_errors;
    int m_line = 0;
    Section m_section = Section::None;
    bool m_sawEpisode = false;
    EpisodeFile::LevelSource* m_level = nullptr;
    std::set<std::pair<int64_t, int64_t>> m_cells;
    std::unique_ptr<Polygon> m_polygon;
    // The vertex lines of m_polygon, added when it is complete.
    std::vector<Vector2> m_vertices;
    int m_objectNumber = 0;
};

}  // namespace

bool ParseEpisodeSource(const std::string& text, const std::string& sourceName, EpisodeSource* out,
                        std::vector<std::string>* errors) {
    *out = EpisodeSource();
    errors->clear();
    Parser parser(sourceName, out, errors);
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        parser.Line(++number, text.substr(start, end - start));
        start = end + 1;
    }
    parser.Finish();
    return errors->empty();
}
