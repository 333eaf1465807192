#include "tools/episode/EpisodeDump.h"

#include <cstdio>
#include <vector>

#include "engine/scene/Episode.h"
#include "engine/scene/EpisodeFile.h"
#include "engine/scene/Polygon.h"

namespace {

std::string Hex(int32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06x", static_cast<unsigned>(colour));
    return text;
}

std::string Number(float value) {
    std::string text;
    VariableHolder::FormatFloat(value, &text);
    // Whole numbers read better without the six decimals.
    const size_t point = text.find('.');
    if (point != std::string::npos && text.find_first_not_of('0', point + 1) == std::string::npos)
        text.resize(point);
    return text;
}

// Every declared variable of the object but the name, type and position, in the class's order.
std::string Variables(Object& object) {
    std::vector<VariableDecl> declarations;
    object.Describe(declarations);
    std::string text;
    for (const auto& declaration : declarations) {
        if (declaration.name == "sName" || declaration.name == "sType" || declaration.name == "vPosition")
            continue;
        std::string value;
        if (declaration.type == VariableType::Vector) {
            std::string y;
            object.Access(declaration.name + ".x", &value, false);
            object.Access(declaration.name + ".y", &y, false);
            value += "," + y;
        } else {
            object.Access(declaration.name, &value, false);
        }
        text += " " + declaration.name + "=" + value;
    }
    return text;
}

void Objects(std::ostream& out, const char* kind, const std::vector<Object*>& list) {
    for (Object* object : list) {
        out << "  " << kind << " " << object->sType << " \"" << object->sName << "\" at "
            << Number(object->vPosition.x) << " " << Number(object->vPosition.y) << Variables(*object)
            << "\n";
        if (auto* polygon = dynamic_cast<Polygon*>(object))
            for (const auto& vertex : polygon->vertices)
                out << "    vertex \"" << vertex.sName << "\" " << Number(vertex.vPosition.x) << " "
                    << Number(vertex.vPosition.y) << "\n";
    }
}

}  // namespace

int DumpEpisode(const std::string& path, std::ostream& out) {
    Episode episode;
    EpisodeLoadReport report(path);
    Episode* const previous = Episodes::Current;
    const bool loaded = episode.Load(path, &report);
    Episodes::Current = previous;
    if (!loaded) {
        out << "damage: " << path
            << " is no episode file (missing, short, without the magic or with an impossible grid)\n";
        return 1;
    }
    out << "episode " << episode.name << ": " << episode.cols << " x " << episode.rows << " levels\n";
    for (int32_t row = 0; row < episode.rows; ++row) {
        for (int32_t column = 0; column < episode.cols; ++column) {
            Level* level = episode.levels[static_cast<size_t>(row) * episode.cols + column].get();
            if (!level) continue;
            out << "level " << column << "," << row << " \"" << level->sName << "\": size "
                << Number(level->vSize.x) << " x " << Number(level->vSize.y) << ", background \""
                << level->backgroundName << "\", ambient " << Hex(level->cAmbient) << ", parallax "
                << int(level->bUseParallax) << " \"" << level->sParallaxName << "\"\n";
            Objects(out, "element", level->elements);
            Objects(out, "light", level->lights);
            Objects(out, "item", level->items);
            Objects(out, "polygon", level->polygons);
        }
    }
    for (const auto& message : report.Messages()) out << "damage: " << message << "\n";
    if (report.Count() > report.Messages().size())
        out << "damage: " << report.Count() - report.Messages().size() << " more\n";
    return report.Damaged() ? 1 : 0;
}
