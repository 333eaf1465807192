#pragma once

// Conversions of the data kit from the authored sources in data/ to the files the game reads.
//
// Texts: a source is UTF-8 lines of a key, '=' and a value; blank lines separate groups. The
// game's file is UTF-16 little-endian with a byte-order mark, one entry per line ended by
// CR LF. Its reader ends a key at the first '=' and a value at the line end and trims nothing,
// so the source is refused where the game would read something else than written: a line
// without '=', an empty key, a key with blanks or tabs, a duplicate key, blanks around the '='
// or at the end of a value, and text that is not UTF-8 (or holds a byte-order mark or a
// control character).
//
// library.ini: the canonical form, lines of "key = value" under "[section]" lines, CR LF line
// ends. Comment lines, entry lines with brackets and values holding '=' are refused, so the
// file reads the same whatever the INI reader makes of such lines.

#include <cstdint>
#include <string>
#include <vector>

namespace DataKit {

struct Result {
    bool ok = false;
    std::vector<std::uint8_t> bytes;  // the converted file when ok
    std::string error;                // "LINE: message" of the first fault otherwise
};

Result ConvertTextSource(const std::string& source);
Result ConvertIniSource(const std::string& source);

}  // namespace DataKit
