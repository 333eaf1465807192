#pragma once
// The high-score tables: five best scores for each of the four games, with the name typed for
// each score and a mark on the entries added during this run. All four tables are one fixed-size
// store, read whole from the settings store at start-up and written whole at exit as the binary
// value "data" of the key "Software\Talvorin\Morvessa\Scores".
//
// The stored value is the store's memory image, 752 bytes, little-endian, no header: table t
// (in GameType order) at 188 t; its entry e at 188 t + 36 e (16 UTF-16 units of name, NUL-
// terminated, then the signed 32-bit score); its five new-entry flags at 188 t + 180; three
// bytes of fill, carried through unchanged. The value comes from a file the user can edit, so a
// loaded store is repaired before use: names are cut to 15 characters and tables sorted.

#include <cstddef>
#include <cstdint>

inline constexpr const char* kScoresKeyPath = "Software\\Talvorin\\Morvessa\\Scores";

struct HighScoreEntry {
    static constexpr int kNameUnits = 16;
    char16_t name[kNameUnits] = {};
    int32_t score = 0;
};

class HighScoreTable {
  public:
    static constexpr int kEntries = 5;

    // False for 0; otherwise true when the score is greater than at least one entry's.
    bool Qualifies(int32_t score) const;
    // Overwrites the last entry, marks it new and sorts; the name is cut to 15 characters.
    void Add(const char16_t* name, int32_t score);
    // Descending by score; equal scores keep their order. Flags move with their entries.
    void Sort();
    void ClearNewFlags();

    HighScoreEntry entries[kEntries];
    uint8_t newFlags[kEntries] = {};
    uint8_t fill[3] = {};
};

class HighScores {
  public:
    static constexpr int kTables = 4;
    static constexpr size_t kTableBytes = 188;
    static constexpr size_t kStoreBytes = kTables * kTableBytes;  // 752

    // Load, or the defaults when that fails; then every mark is cleared.
    void Init();
    // Every name := the text "Hiscore_DefaultName" (cut to 15), every score := 0.
    void SetDefaults();
    // The defaults, then the stored value over them. True when a value was read. A value longer
    // than the store is refused and kept in the key under "data.damaged" (then "data.damaged1",
    // ...) before anything can write over it.
    bool Load();
    // Writes the whole store; a failure is logged by the settings store and otherwise ignored.
    // Nothing is written while a refused value could not be kept aside.
    void Save();

    // The store's memory image, and the image read back (bytes beyond size keep what the store
    // holds now). Reading repairs unterminated names and sorts every table; it gives the number of
    // names that had to be cut.
    void ToBytes(uint8_t (&out)[kStoreBytes]) const;
    int FromBytes(const uint8_t* bytes, size_t size);

    HighScoreTable tables[kTables];

  private:
    bool m_storedValueUnkept = false;
};

extern HighScores g_highScores;
