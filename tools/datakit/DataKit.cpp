#include "tools/datakit/DataKit.h"

#include <set>
#include <string_view>

namespace DataKit {

namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

Result Fail(std::size_t lineIndex, const std::string& message) {
    Result result;
    result.error = std::to_string(lineIndex + 1) + ": " + message;
    return result;
}

// Decodes one UTF-8 line into UTF-16 units; false on a malformed or overlong sequence, a
// surrogate code point, a byte-order mark or a control character.
bool DecodeUtf8(std::string_view line, std::u16string* out) {
    std::size_t i = 0;
    while (i < line.size()) {
        const auto lead = static_cast<unsigned char>(line[i]);
        std::uint32_t code = 0;
        std::size_t length = 0;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            length = 4;
        } else {
            return false;
        }
        if (i + length > line.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(line[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
            code == 0xFEFF || code < 0x20 || code == 0x7F) {
            return false;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out->push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return true;
}

void PutUnit(std::vector<std::uint8_t>& bytes, char16_t unit) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

Result ConvertTextSource(const std::string& source) {
    Result result;
    PutUnit(result.bytes, u'\uFEFF');
    std::set<std::u16string> keys;
    const std::vector<std::string_view> lines = SplitLines(source);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (Trim(line).empty()) {
            if (!line.empty()) {
                return Fail(n, "a blank line holds blanks");
            }
            continue;
        }
        std::u16string text;
        if (!DecodeUtf8(line, &text)) {
            return Fail(n, "not UTF-8 text without control characters");
        }
        const std::size_t equals = text.find(u'=');
        if (equals == std::u16string::npos) {
            return Fail(n, "no '=' after the key");
        }
        const std::u16string key = text.substr(0, equals);
        const std::u16string value = text.substr(equals + 1);
        if (key.empty()) {
            return Fail(n, "empty key");
        }
        if (key.find_first_of(u" \t") != std::u16string::npos) {
            return Fail(n, "blanks in the key");
        }
        if (!value.empty() && (value.front() == u' ' || value.front() == u'\t' || value.back() == u' ' ||
                               value.back() == u'\t')) {
            return Fail(n, "blanks around the value");
        }
        if (!keys.insert(key).second) {
            return Fail(n, "the key is given twice");
        }
        for (char16_t unit : text) {
            PutUnit(result.bytes, unit);
        }
        PutUnit(result.bytes, u'\r');
        PutUnit(result.bytes, u'\n');
    }
    result.ok = true;
    return result;
}

Result ConvertIniSource(const std::string& source) {
    Result result;
    std::string out;
    bool inSection = false;
    const std::vector<std::string_view> lines = SplitLines(source);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = Trim(lines[n]);
        if (line.empty()) {
            out += "\r\n";
            continue;
        }
        for (char c : line) {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                return Fail(n, "a control character");
            }
        }
        if (line.front() == ';' || line.front() == '#') {
            return Fail(n, "a comment line");
        }
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3 ||
                line.substr(1, line.size() - 2).find_first_of("[]=") != std::string_view::npos) {
                return Fail(n, "a section line is [name]");
            }
            out += line;
            out += "\r\n";
            inSection = true;
            continue;
        }
        if (!inSection) {
            return Fail(n, "an entry before the first section");
        }
        if (line.find_first_of("[]") != std::string_view::npos) {
            return Fail(n, "brackets in an entry line");
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Fail(n, "no '=' in an entry line");
        }
        if (line.find('=', equals + 1) != std::string_view::npos) {
            return Fail(n, "'=' inside a value");
        }
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (key.empty()) {
            return Fail(n, "empty key");
        }
        out += key;
        out += " = ";
        out += value;
        out += "\r\n";
    }
    result.bytes.assign(out.begin(), out.end());
    result.ok = true;
    return result;
}

}  // namespace DataKit
