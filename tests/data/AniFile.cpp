#include "data/AniFile.h"

#include <cctype>
#include <map>
#include <set>

namespace ani_file {

namespace {

bool StrictNumber(const std::string& text, int32_t* value) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) {
        return false;
    }
    for (std::size_t j = i; j < text.size(); ++j) {
        if (!std::isdigit(static_cast<unsigned char>(text[j]))) {
            return false;
        }
    }
    *value = std::stoi(text);
    return true;
}

bool Numbers(const std::string& text, std::size_t count, std::vector<int32_t>* out) {
    out->clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int32_t value = 0;
        if (!StrictNumber(part, &value)) {
            return false;
        }
        out->push_back(value);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return out->size() == count;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

using Section = std::map<std::string, std::string>;

}  // namespace

bool Parse(const std::string& bytes, File* file, std::string* error) {
    std::vector<std::pair<std::string, Section>> sections;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < bytes.size()) {
        ++lineNumber;
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            *error = "line " + std::to_string(lineNumber) + ": no CR LF";
            return false;
        }
        const std::string line = bytes.substr(start, end - start);
        start = end + 2;
        if (line.empty()) {
            continue;
        }
        if (line.find_first_of("\r\n\t") != std::string::npos) {
            *error = "line " + std::to_string(lineNumber) + ": a control character";
            return false;
        }
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) {
                *error = "line " + std::to_string(lineNumber) + ": a bad section";
                return false;
            }
            sections.emplace_back(line.substr(1, line.size() - 2), Section());
            continue;
        }
        const std::size_t equals = line.find(" = ");
        if (sections.empty() || equals == std::string::npos ||
            line.find('=', equals + 2) != std::string::npos) {
            *error = "line " + std::to_string(lineNumber) + ": not a key = value line under a section";
            return false;
        }
        std::string key = line.substr(0, equals);
        while (!key.empty() && key.back() == ' ') {
            key.pop_back();  // the writer pads the GIF keys
        }
        const std::string value = line.substr(equals + 3);
        if (key.empty() || key.front() == ' ' ||
            (!value.empty() && (value.front() == ' ' || value.back() == ' '))) {
            *error = "line " + std::to_string(lineNumber) + ": blanks around a key or value";
            return false;
        }
        if (!sections.back().second.emplace(key, value).second) {
            *error = "line " + std::to_string(lineNumber) + ": key given twice: " + key;
            return false;
        }
    }
    if (sections.empty() || sections[0].first != "Animation" || sections[0].second.size() != 1 ||
        sections[0].second.count("name") == 0 || sections[0].second["name"].empty()) {
        *error = "the file must open with [Animation] holding only its name";
        return false;
    }
    file->name = sections[0].second["name"];
    file->actions.clear();
    std::set<std::string> names;
    for (std::size_t s = 1; s < sections.size(); ++s) {
        const std::string expected = "Action" + std::to_string(s);
        Section& keys = sections[s].second;
        if (sections[s].first != expected) {
            *error = "section [" + sections[s].first + "] where [" + expected + "] belongs";
            return false;
        }
        Action action;
        std::set<std::string> used;
        auto take = [&](const std::string& key, std::string* value) {
            const auto found = keys.find(key);
            if (found == keys.end()) {
                return false;
            }
            *value = found->second;
            used.insert(key);
            return true;
        };
        std::string text;
        if (!take("name", &action.name) || action.name.empty() || !names.insert(action.name).second) {
            *error = expected + ": no name, or a name given twice";
            return false;
        }
        for (auto [key, field] : {std::pair<const char*, int32_t*>{"diroffset", &action.dirOffset},
                                  {"delay", &action.delay},
                                  {"pivotX", &action.pivotX},
                                  {"pivotY", &action.pivotY}}) {
            if (!take(key, &text) || !StrictNumber(text, field)) {
                *error = action.name + ": " + key + " missing or not a number";
                return false;
            }
        }
        take("key", &action.key);
        for (int k = 1; take("gif" + std::to_string(k) + "name", &text); ++k) {
            GifReference gif;
            gif.name = text;
            std::vector<int32_t> numbers;
            std::string size;
            std::string flags;
            if (gif.name.empty() || !take("gif" + std::to_string(k) + "size", &size) ||
                !Numbers(size, 3, &numbers)) {
                *error = action.name + ": gif" + std::to_string(k) + " without a name or three sizes";
                return false;
            }
            gif.width = numbers[0];
            gif.height = numbers[1];
            gif.frames = numbers[2];
            if (!take("gif" + std::to_string(k) + "flags", &flags) || !Numbers(flags, 2, &numbers)) {
                *error = action.name + ": gif" + std::to_string(k) + " without two flags";
                return false;
            }
            gif.flipX = numbers[0];
            gif.flipY = numbers[1];
            action.gifs.push_back(gif);
        }
        for (int n = 0; take("srcstr " + std::to_string(n), &text); ++n) {
            action.scriptLines.push_back(text);
        }
        for (const auto& [key, value] : keys) {
            if (used.count(key) == 0) {
                *error = action.name + ": a key the reader would not read: " + key;
                return false;
            }
        }
        std::string script;
        for (const std::string& line : action.scriptLines) {
            script += line + "\r\n";
        }
        std::string compileError;
        if (!Compile(script, &action.commands, &compileError)) {
            *error = action.name + ": " + compileError;
            return false;
        }
        file->actions.push_back(action);
    }
    return true;
}

bool Compile(const std::string& script, std::vector<Command>* commands, std::string* error) {
    commands->clear();
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string::npos) {
            end = script.size();
        }
        std::string line = script.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(" \t");
        line = first == std::string::npos ? "" : line.substr(first);
        const std::size_t stop = line.find_first_of("\r\t\n");
        if (stop != std::string::npos && line[stop] == '\t') {
            *error = "line " + std::to_string(lineNumber) + ": a tab would end the line";
            return false;
        }
        line = line.substr(0, stop);
        std::vector<std::string> tokens;
        std::string token;
        for (char c : line + ";") {
            if (std::string(";\r\n() ").find(c) != std::string::npos) {
                if (!token.empty()) {
                    tokens.push_back(token);
                }
                token.clear();
            } else {
                token += c;
            }
        }
        for (std::size_t t = 0; t < tokens.size(); ++t) {
            const std::string keyword = Lower(tokens[t]);
            if (commands->empty() && keyword != "frame") {
                *error = "line " + std::to_string(lineNumber) + ": the script must start with a frame";
                return false;
            }
            if (keyword == "frame" || keyword == "delay" || keyword == "goto") {
                int32_t value = 0;
                if (t + 1 >= tokens.size() || !StrictNumber(tokens[t + 1], &value)) {
                    *error = "line " + std::to_string(lineNumber) + ": a number expected after " + keyword;
                    return false;
                }
                commands->push_back(
                    {keyword == "frame" ? Op::Frame : (keyword == "delay" ? Op::Delay : Op::Goto), value,
                     ""});
                ++t;
            } else if (keyword == "event") {
                if (t + 1 >= tokens.size() || tokens[t + 1].size() > 31) {
                    *error = "line " + std::to_string(lineNumber) +
                             ": an event needs a name of 1 to 31 characters";
                    return false;
                }
                commands->push_back({Op::Event, -1, tokens[t + 1]});
                ++t;
            } else {
                *error = "line " + std::to_string(lineNumber) + ": a word the player ignores: " + tokens[t];
                return false;
            }
        }
        ++lineNumber;
    }
    for (const Command& command : *commands) {
        if (command.op == Op::Goto &&
            (command.value < 0 || command.value >= static_cast<int32_t>(commands->size()))) {
            *error = "goto " + std::to_string(command.value) + " leads past the commands";
            return false;
        }
        if ((command.op == Op::Frame || command.op == Op::Delay) && command.value < 0) {
            *error = "a negative number";
            return false;
        }
    }
    return true;
}

Run Simulate(const std::vector<Command>& commands, int32_t delay, int limit) {
    Run run;
    std::size_t index = 0;
    for (int step = 0; step < limit; ++step) {
        if (index >= commands.size()) {
            return run;
        }
        const Command& command = commands[index];
        switch (command.op) {
            case Op::Frame:
                run.frames.push_back(command.value);
                run.milliseconds += delay + 5;
                ++index;
                break;
            case Op::Delay:
                run.milliseconds += command.value;
                ++index;
                break;
            case Op::Event:
                run.event = command.text;
                return run;
            case Op::Goto:
                run.milliseconds += 5;
                index = static_cast<std::size_t>(command.value);
                break;
        }
    }
    run.loops = true;
    return run;
}

}  // namespace ani_file
