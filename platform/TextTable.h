#pragma once
// The table of translated texts: wide values looked up by wide keys ("Menu_PlayGame").
//
// Filled once at start-up from every text file of "Data\Library\text" and every pack entry whose
// extension is a text's, in enumeration order; the first entry with a key wins. A text file is
// UTF-16LE: two bytes (the byte-order mark) skipped, then "key=value" entries, each value ending
// at CR or LF, with blanks, tabs and line ends skipped between entries. Keys and values point
// into the files' buffers, which are kept for the whole run.

#include <cstdint>
#include <string_view>
#include <vector>

struct TextEntry {
    const char16_t* key;
    const char16_t* value;
};

namespace TextTable {

// Loads every text file offered by the enumeration of "Data\Library\text" for "txt". True.
bool LoadAll();
// Loads one file through the file layer and appends its entries; the buffer is kept. True.
bool LoadFile(std::string_view name);
// The value of the first entry whose key equals `key` exactly, or null (the miss is logged).
const char16_t* Lookup(const char16_t* key);
// Lookup without the log line.
const char16_t* Find(const char16_t* key);

// Parses a buffer from Files::Load (size bytes plus two zero bytes) in place, appending its
// entries to `out`. Every key and value is terminated inside the buffer, whatever the size.
void Parse(uint8_t* buffer, int32_t size, std::vector<TextEntry>* out);

const std::vector<TextEntry>& Entries();
// Forgets every entry and frees the kept buffers (tests only).
void Clear();

}  // namespace TextTable
