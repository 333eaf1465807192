#include "game/scores/HighScores.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "host/SettingsStore.h"

namespace {

using menu_test::CountLog;

HighScoreTable Table(std::vector<int32_t> scores) {
    HighScoreTable table;
    for (size_t i = 0; i < scores.size(); ++i) table.entries[i].score = scores[i];
    return table;
}

std::u16string Name(const HighScoreEntry& entry) {
    return std::u16string(entry.name);
}

TEST(HighScoreTable, QualifiesOnlyAboveSomeEntryAndNeverForZero) {
    struct Case {
        std::vector<int32_t> table;
        int32_t score;
        bool qualifies;
    } const cases[] = {
        {{500, 300, 300, 100, 0}, 300, true},    {{500, 300, 300, 100, 0}, 1, true},
        {{500, 300, 300, 100, 0}, 0, false},     {{0, 0, 0, 0, 0}, 0, false},
        {{100, 100, 100, 100, 100}, 100, false}, {{100, 100, 100, 100, 100}, 101, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Table(c.table).Qualifies(c.score), c.qualifies) << c.score;
}

TEST(HighScoreTable, AddedEntryTakesItsPlaceBelowEqualScoresAndIsMarked) {
    HighScoreTable table = Table({500, 300, 300, 100, 0});
    table.Add(u"New", 300);
    const int32_t scores[] = {500, 300, 300, 300, 100};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(table.entries[i].score, scores[i]);
    EXPECT_EQ(Name(table.entries[3]), u"New");
    const uint8_t flags[] = {0, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(table.newFlags[i], flags[i]) << i;

    table.Add(u"A name far longer than fifteen", 900);
    EXPECT_EQ(Name(table.entries[0]), u"A name far long");
    EXPECT_EQ(table.newFlags[0], 1);
    EXPECT_EQ(table.newFlags[4], 1) << "both new entries stay marked";
    table.ClearNewFlags();
    for (uint8_t flag : table.newFlags) EXPECT_EQ(flag, 0);
}

TEST(HighScores, ImageHoldsEveryFieldAtItsOffset) {
    HighScores scores;
    scores.tables[2].entries[3].name[0] = u'Z';
    for (int e = 0; e < 3; ++e) scores.tables[2].entries[e].score = 0x7FFFFFFF;
    scores.tables[2].entries[3].score = 0x01020304;
    scores.tables[2].newFlags[3] = 1;
    scores.tables[3].fill[1] = 0xAB;
    uint8_t image[HighScores::kStoreBytes];
    scores.ToBytes(image);
    EXPECT_EQ(sizeof image, 752u);
    EXPECT_EQ(image[484], 'Z');
    EXPECT_EQ(image[485], 0);
    EXPECT_EQ(image[516], 0x04);
    EXPECT_EQ(image[519], 0x01);
    EXPECT_EQ(image[559], 1);
    EXPECT_EQ(image[188 * 3 + 186], 0xAB);

    HighScores back;
    EXPECT_EQ(back.FromBytes(image, sizeof image), 0);
    uint8_t again[HighScores::kStoreBytes];
    back.ToBytes(again);
    EXPECT_EQ(std::memcmp(image, again, sizeof image), 0);
}

TEST(HighScores, ReadingRepairsNamesAndOrder) {
    HighScores scores;
    uint8_t image[HighScores::kStoreBytes];
    scores.ToBytes(image);
    for (int u = 0; u < 16; ++u) image[2 * u] = 'x';  // table 0, entry 0: no terminator
    image[36 + 32] = 200;                             // entry 1 scores above entry 0
    EXPECT_EQ(scores.FromBytes(image, sizeof image), 1);
    EXPECT_EQ(scores.tables[0].entries[0].score, 200);
    EXPECT_EQ(Name(scores.tables[0].entries[1]), std::u16string(15, u'x'));
}

class HighScoreStore : public menu_test::MenuScene {
  protected:
    Texts TextsForTest() override {
        Texts texts = DefaultTexts();
        texts.push_back({u"Hiscore_DefaultName", u"Nobody at all, for now"});
        texts.erase(texts.begin() + 17);  // the short default name
        return texts;
    }
    void StoreRaw(const std::vector<uint8_t>& bytes) {
        host::SettingsKey key;
        std::string problem;
        ASSERT_TRUE(key.Open(kScoresKeyPath, &problem));
        ASSERT_TRUE(key.Write("data", host::SettingsKey::Type::Binary, bytes.data(), bytes.size(), &problem));
    }
    std::vector<uint8_t> Stored(const char* name) {
        host::SettingsKey key;
        std::string problem;
        key.Open(kScoresKeyPath, &problem);
        const auto* value = key.Find(name);
        return value ? value->bytes : std::vector<uint8_t>();
    }
    std::vector<uint8_t> StoredRaw() { return Stored("data"); }
    testing_support::ScopedEnv m_config{"XDG_CONFIG_HOME", (m_dir / "config").string()};
};

TEST_F(HighScoreStore, DefaultsComeFromTheTextsCutToFifteen) {
    HighScores scores;
    scores.Init();
    for (const HighScoreTable& table : scores.tables)
        for (const HighScoreEntry& entry : table.entries) {
            EXPECT_EQ(Name(entry), u"Nobody at all, ");
            EXPECT_EQ(entry.score, 0);
        }
    EXPECT_EQ(CountLog("HighScores"), 0) << "an absent value is not worth a line";
}

TEST_F(HighScoreStore, SavedTablesComeBackWithoutTheirMarks) {
    HighScores scores;
    scores.Init();
    scores.tables[1].Add(u"Ann", 1200);
    scores.tables[1].Add(u"Bo", 800);
    scores.Save();
    ASSERT_EQ(StoredRaw().size(), 752u);
    EXPECT_EQ(StoredRaw()[188 + 180], 1) << "the marks are stored";

    HighScores next;
    next.Init();
    EXPECT_EQ(Name(next.tables[1].entries[0]), u"Ann");
    EXPECT_EQ(next.tables[1].entries[1].score, 800);
    for (uint8_t flag : next.tables[1].newFlags) EXPECT_EQ(flag, 0) << "a restart clears the marks";
}

TEST_F(HighScoreStore, DamagedValuesAreRefusedOrRepairedAndLogged) {
    // Longer than the store: refused, defaults kept.
    StoreRaw(std::vector<uint8_t>(753, 0x41));
    HighScores scores;
    EXPECT_FALSE(scores.Load());
    EXPECT_EQ(Name(scores.tables[0].entries[0]), u"Nobody at all, ");
    EXPECT_EQ(CountLog("HighScores::Load. Stored scores of 753 bytes refused"), 1);

    // Shorter: fills the beginning; entry 1 keeps the rest of its default name.
    std::vector<uint8_t> shortValue(40, 0);
    shortValue[0] = 'Q';
    shortValue[32] = 50;
    shortValue[36] = 'R';
    StoreRaw(shortValue);
    EXPECT_TRUE(scores.Load());
    EXPECT_EQ(Name(scores.tables[0].entries[0]), u"Q");
    EXPECT_EQ(scores.tables[0].entries[0].score, 50);
    EXPECT_EQ(Name(scores.tables[0].entries[1]), u"R") << "the value ends after two units of this name";
    EXPECT_EQ(Name(scores.tables[0].entries[2]), u"Nobody at all, ");
    EXPECT_EQ(Name(scores.tables[1].entries[0]), u"Nobody at all, ");
    EXPECT_EQ(CountLog("Stored scores of 40 bytes"), 1);

    // Unterminated names: cut to 15.
    std::vector<uint8_t> full(752, 0);
    for (int u = 0; u < 16; ++u) full[2 * u] = 'n';
    StoreRaw(full);
    EXPECT_TRUE(scores.Load());
    EXPECT_EQ(Name(scores.tables[0].entries[0]), std::u16string(15, u'n'));
    EXPECT_EQ(CountLog("1 stored names without terminator"), 1);
}

// A value longer than the store is refused at start-up; the exit's save then writes the tables
// over it, so the value is kept aside in the store first, one aside copy for each value refused.
TEST_F(HighScoreStore, ARefusedValueIsKeptAsideBeforeTheSaveOverwritesIt) {
    std::vector<uint8_t> first(800);
    for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t> second(1000, 0x5A);
    const struct {
        const std::vector<uint8_t>* stored;
        const char* asideName;
    } runs[] = {{&first, "data.damaged"}, {&second, "data.damaged1"}, {&first, "data.damaged"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.asideName);
        StoreRaw(*run.stored);
        HighScores scores;
        scores.Init();
        scores.Save();
        EXPECT_EQ(StoredRaw().size(), 752u) << "the tables are saved";
        EXPECT_EQ(Stored(run.asideName), *run.stored);
    }
    EXPECT_EQ(Stored("data.damaged"), first);
    EXPECT_EQ(Stored("data.damaged1"), second);
    EXPECT_TRUE(Stored("data.damaged2").empty()) << "a value kept once is not kept again";
    EXPECT_EQ(CountLog("refused (752 expected); kept aside as data.damaged"), 3);
}

TEST_F(HighScoreStore, ARefusedValueThatCannotBeKeptAsideIsNotSavedOver) {
    {
        host::SettingsKey key;
        std::string problem;
        ASSERT_TRUE(key.Open(kScoresKeyPath, &problem));
        for (int n = 0; n < 10; ++n) {  // every name a refused value may be kept under
            const std::string name = "data.damaged" + (n > 0 ? std::to_string(n) : std::string());
            const uint8_t other[2] = {static_cast<uint8_t>(n), 1};
            ASSERT_TRUE(key.Write(name, host::SettingsKey::Type::Binary, other, sizeof other, &problem));
        }
    }
    const std::vector<uint8_t> refused(900, 0x33);
    StoreRaw(refused);
    HighScores scores;
    scores.Init();
    scores.tables[0].Add(u"Ann", 100);
    scores.Save();
    EXPECT_EQ(StoredRaw(), refused);
    EXPECT_EQ(CountLog("not kept aside (every aside name is taken)"), 1);
    EXPECT_EQ(CountLog("HighScores::Save. Not saved"), 1);
}

}  // namespace
