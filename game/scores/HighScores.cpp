#include "game/scores/HighScores.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "game/DataNames.h"
#include "host/SettingsStore.h"
#include "platform/ByteReader.h"
#include "platform/IniFile.h"
#include "platform/Log.h"
#include "platform/TextTable.h"

HighScores g_highScores;

namespace {

constexpr size_t kEntryBytes = 36;
constexpr size_t kFlagsOffset = 180;
constexpr size_t kFillOffset = 185;
constexpr const char* kValueName = "data";

// A refused value is kept under the first of "data.damaged", "data.damaged1", ... "data.damaged9"
// that is free or already holds the same bytes; a store file stays small enough to be read.
constexpr int kAsideNames = 10;

// The scores key is opened, and created when missing, for each load and save.
bool OpenScoresKey(IniFile& key) {
    return key.OpenRegistryKey(RegistryRoot::CurrentUser, kScoresKeyPath);
}

void CopyName(char16_t (&out)[HighScoreEntry::kNameUnits], const char16_t* name) {
    std::fill(std::begin(out), std::end(out), u'\0');
    if (!name) return;
    for (int i = 0; i < HighScoreEntry::kNameUnits - 1 && name[i]; ++i) out[i] = name[i];
}

void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutI32(uint8_t* p, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Keeps the value in the key under an aside name (see kAsideNames); false, with the reason, when it
// could not be written.
bool KeepAside(host::SettingsKey& key, const host::SettingsKey::Value& value, std::string* name,
               std::string* problem) {
    for (int n = 0; n < kAsideNames; ++n) {
        *name = std::string(kValueName) + ".damaged" + (n > 0 ? std::to_string(n) : std::string());
        const host::SettingsKey::Value* existing = key.Find(*name);
        if (existing && existing->bytes == value.bytes) return true;
        if (!existing) return key.Write(*name, value.type, value.bytes.data(), value.bytes.size(), problem);
    }
    *problem = "every aside name is taken";
    return false;
}

}  // namespace

bool HighScoreTable::Qualifies(int32_t score) const {
    if (score == 0) return false;
    for (const HighScoreEntry& entry : entries)
        if (score > entry.score) return true;
    return false;
}

void HighScoreTable::Add(const char16_t* name, int32_t score) {
    HighScoreEntry& last = entries[kEntries - 1];
    CopyName(last.name, name);
    last.score = score;
    newFlags[kEntries - 1] = 1;
    Sort();
}

void HighScoreTable::Sort() {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < kEntries; ++i) {
            if (entries[i].score < entries[i + 1].score) {
                std::swap(entries[i], entries[i + 1]);
                std::swap(newFlags[i], newFlags[i + 1]);
                swapped = true;
            }
        }
    }
}

void HighScoreTable::ClearNewFlags() {
    std::fill(std::begin(newFlags), std::end(newFlags), uint8_t{0});
}

void HighScores::Init() {
    if (!Load()) SetDefaults();
    for (HighScoreTable& table : tables) table.ClearNewFlags();
}

void HighScores::SetDefaults() {
    const char16_t* name = TextTable::Lookup(DataNames::TextKey::kHiscoreDefaultName);
    for (HighScoreTable& table : tables)
        for (HighScoreEntry& entry : table.entries) {
            CopyName(entry.name, name);
            entry.score = 0;
        }
}

bool HighScores::Load() {
    m_storedValueUnkept = false;
    SetDefaults();
    uint8_t image[kStoreBytes];
    IniFile key;
    if (!OpenScoresKey(key)) return false;
    int cut = 0;
    if (key.ReadRegistryBinary(image, kStoreBytes, kValueName)) {
        cut = FromBytes(image, kStoreBytes);
    } else {
        // Not the expected size, or absent: ask the store what it holds, to tell the two apart.
        host::SettingsKey raw;
        std::string problem;
        const host::SettingsKey::Value* value =
            raw.Open(kScoresKeyPath, &problem) ? raw.Find(kValueName) : nullptr;
        if (!value) return false;
        const size_t size = value->bytes.size();
        if (size > kStoreBytes) {
            // The exit's save would write the tables over it: the player's value is kept first.
            const host::SettingsKey::Value refused = *value;
            std::string aside;
            if (KeepAside(raw, refused, &aside, &problem)) {
                Log::Printf(
                    "HighScores::Load. Stored scores of %zu bytes refused (%zu expected); kept aside as %s, "
                    "defaults used\n",
                    size, kStoreBytes, aside.c_str());
            } else {
                m_storedValueUnkept = true;
                Log::Printf(
                    "HighScores::Load. Stored scores of %zu bytes refused (%zu expected) and not kept "
                    "aside (%s); defaults used and not saved over them\n",
                    size, kStoreBytes, problem.c_str());
            }
            return false;
        }
        Log::Printf(
            "HighScores::Load. Stored scores of %zu bytes (%zu expected); the rest keeps the defaults\n",
            size, kStoreBytes);
        cut = FromBytes(value->bytes.data(), size);
    }
    if (cut > 0)
        Log::Printf("HighScores::Load. %d stored names without terminator cut to 15 characters\n", cut);
    return true;
}

void HighScores::Save() {
    if (m_storedValueUnkept) {
        Log::Printf("HighScores::Save. Not saved: the refused stored scores are kept as they are\n");
        return;
    }
    uint8_t image[kStoreBytes];
    ToBytes(image);
    IniFile key;
    if (OpenScoresKey(key)) key.WriteRegistryBinary(image, kStoreBytes, kValueName);
}

void HighScores::ToBytes(uint8_t (&out)[kStoreBytes]) const {
    for (int t = 0; t < kTables; ++t) {
        uint8_t* base = out + kTableBytes * static_cast<size_t>(t);
        const HighScoreTable& table = tables[t];
        for (int e = 0; e < HighScoreTable::kEntries; ++e) {
            uint8_t* entry = base + kEntryBytes * static_cast<size_t>(e);
            for (int u = 0; u < HighScoreEntry::kNameUnits; ++u)
                PutU16(entry + 2 * u, table.entries[e].name[u]);
            PutI32(entry + 32, table.entries[e].score);
            base[kFlagsOffset + static_cast<size_t>(e)] = table.newFlags[e];
        }
        std::memcpy(base + kFillOffset, table.fill, sizeof table.fill);
    }
}

int HighScores::FromBytes(const uint8_t* bytes, size_t size) {
    uint8_t image[kStoreBytes];
    ToBytes(image);
    ByteReader given(bytes, static_cast<int64_t>(std::min(size, kStoreBytes)));
    given.Bytes(image, given.Size());
    const ByteReader store(image, kStoreBytes);
    int cut = 0;
    for (int t = 0; t < kTables; ++t) {
        const int64_t base = static_cast<int64_t>(kTableBytes) * t;
        HighScoreTable& table = tables[t];
        for (int e = 0; e < HighScoreTable::kEntries; ++e) {
            ByteReader entry = store.At(base + static_cast<int64_t>(kEntryBytes) * e);
            HighScoreEntry& out = table.entries[e];
            bool terminated = false;
            for (int u = 0; u < HighScoreEntry::kNameUnits; ++u) {
                out.name[u] = entry.U16LE();
                if (out.name[u] == 0) terminated = true;
            }
            if (!terminated) {
                out.name[HighScoreEntry::kNameUnits - 1] = 0;
                ++cut;
            }
            out.score = entry.I32LE();
            table.newFlags[e] = store.At(base + static_cast<int64_t>(kFlagsOffset) + e).U8();
        }
        store.At(base + static_cast<int64_t>(kFillOffset)).Bytes(table.fill, sizeof table.fill);
        // Adding relies on the lowest score being last; a stored table in another order would
        // lose a better score than the one it drops.
        table.Sort();
    }
    return cut;
}
