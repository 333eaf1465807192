#pragma once
// Comparisons for library tests: two libraries hold the same entries, and the names in a folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/library/Library.h"

namespace library_fixture {

// Data entries (name, extension, size), groups and objects alike, in the same order.
inline void ExpectSameEntries(const Library& a, const Library& b) {
    ASSERT_EQ(a.Data().size(), b.Data().size());
    for (size_t i = 0; i < a.Data().size(); ++i) {
        EXPECT_EQ(a.Data()[i].resource->Name(), b.Data()[i].resource->Name());
        EXPECT_EQ(a.Data()[i].resource->Extension(), b.Data()[i].resource->Extension());
        EXPECT_TRUE(a.Data()[i].resource->KnownSize().Equals(b.Data()[i].resource->KnownSize()));
    }
    ASSERT_EQ(a.Groups().size(), b.Groups().size());
    for (size_t i = 0; i < a.Groups().size(); ++i) {
        EXPECT_EQ(a.Groups()[i].name, b.Groups()[i].name);
        EXPECT_EQ(a.Groups()[i].values, b.Groups()[i].values);
    }
    ASSERT_EQ(a.Objects().size(), b.Objects().size());
    for (size_t i = 0; i < a.Objects().size(); ++i) {
        const LibraryObject& x = a.Objects()[i];
        const LibraryObject& y = b.Objects()[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.group, y.group);
        EXPECT_EQ(x.library, y.library);
        EXPECT_EQ(x.dataName, y.dataName);
        EXPECT_EQ(x.values, y.values);
        EXPECT_TRUE(x.size.Equals(y.size));
        EXPECT_TRUE(x.hotSpot.Equals(y.hotSpot));
    }
}

// The names of the entries of a folder, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace library_fixture
