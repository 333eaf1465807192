#include "platform/TextTable.h"

#include <bit>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"

static_assert(std::endian::native == std::endian::little, "text files are parsed in place as UTF-16LE");

namespace TextTable {
namespace {

struct BufferRelease {
    void operator()(uint8_t* buffer) const { Files::Release(buffer); }
};

std::vector<TextEntry> s_entries;
std::vector<std::unique_ptr<uint8_t, BufferRelease>> s_buffers;  // kept for the whole run

bool Equal(const char16_t* a, const char16_t* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

void OnTextFile(const char* name, int32_t) {
    LoadFile(name);
}

}  // namespace

void Parse(uint8_t* buffer, int32_t size, std::vector<TextEntry>* out) {
    if (!buffer || size < 0) return;
    // Only whole code units count; a trailing odd byte is dropped. The unit just past them lies
    // inside the buffer (it overlaps the two zero bytes behind the data) and is made zero, so a
    // value that runs to the end of the file is terminated whatever the size.
    const size_t units = static_cast<size_t>(size) / 2;
    auto* text = reinterpret_cast<char16_t*>(buffer);
    text[units] = 0;
    size_t p = 1;  // the byte-order mark is skipped whatever it holds
    while (p < units) {
        const size_t key = p;
        while (p < units && text[p] != u'=') ++p;
        if (p >= units) break;  // a key without '=' at the end is dropped
        text[p++] = 0;
        const size_t value = p;
        while (p < units && text[p] != u'\r' && text[p] != u'\n') ++p;
        if (p < units) text[p++] = 0;
        out->push_back(TextEntry{text + key, text + value});
        while (p < units && (text[p] == u' ' || text[p] == u'\t' || text[p] == u'\r' || text[p] == u'\n'))
            ++p;
    }
}

bool LoadAll() {
    Files::Enumerate("Data\\Library\\text", "txt", OnTextFile, 0);
    return true;
}

bool LoadFile(std::string_view name) {
    uint8_t* buffer = Files::Load(name);
    if (!buffer) return true;
    const int32_t size = Files::GetLastSize();
    s_buffers.emplace_back(buffer);
    Parse(buffer, size, &s_entries);
    return true;
}

const char16_t* Find(const char16_t* key) {
    if (!key) return nullptr;
    for (const auto& entry : s_entries)
        if (Equal(entry.key, key)) return entry.value;
    return nullptr;
}

const char16_t* Lookup(const char16_t* key) {
    if (!key) return nullptr;
    if (const char16_t* value = Find(key)) return value;
    // The key narrowed to the low byte of each unit, as far as the first unit whose low byte is 0.
    std::string narrow;
    for (const char16_t* k = key; *k && narrow.size() < 255; ++k) {
        const char c = static_cast<char>(*k & 0xFF);
        if (!c) break;
        narrow.push_back(c);
    }
    Log::Printf("ERROR: Text not found '%s'\n", narrow.c_str());
    return nullptr;
}

const std::vector<TextEntry>& Entries() {
    return s_entries;
}

void Clear() {
    s_entries.clear();
    s_buffers.clear();
}

}  // namespace TextTable
