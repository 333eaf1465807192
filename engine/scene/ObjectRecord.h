#pragma once
// The 128-byte record of one scene object in the episode file: little-endian and packed, so every
// field is read through a bounded reader and written byte by byte at its offset, never through a
// cast of the buffer.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/ByteReader.h"

static_assert(std::endian::native == std::endian::little, "records are written in the host's byte order");
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559, "records hold IEEE floats");

struct ObjectRecord {
    static constexpr size_t kSize = 128;

    // Offsets of the fields.
    static constexpr size_t kRecordSize = 0;  // uint32: 128, plus 8 per vertex of a polygon
    static constexpr size_t kName = 4;        // char[32]
    static constexpr size_t kType = 36;       // char[32]
    static constexpr size_t kTextField = 32;
    static constexpr size_t kPositionX = 68;    // float
    static constexpr size_t kPositionY = 72;    // float
    static constexpr size_t kScore = 76;        // uint16 (Item)
    static constexpr size_t kSort = 78;         // int16 (Element)
    static constexpr size_t kOpaque = 80;       // uint16 (Element)
    static constexpr size_t kLife = 82;         // uint16
    static constexpr size_t kRadius = 84;       // uint16 (Light)
    static constexpr size_t kColor = 86;        // uint32 (Light, Polygon)
    static constexpr size_t kVertexCount = 90;  // uint16 (Polygon)
    static constexpr size_t kFlags = 92;        // bit n: the n-th of the eight flags of Object
    static constexpr size_t kFlags2 = 93;       // bit 0 bCastShadow, bit 2 bFirstPlane, bit 3 bClosed

    uint8_t bytes[kSize] = {};

    uint32_t U32(size_t offset) const { return At(offset).U32LE(); }
    uint16_t U16(size_t offset) const { return At(offset).U16LE(); }
    int16_t I16(size_t offset) const { return At(offset).I16LE(); }
    float F32(size_t offset) const { return At(offset).F32LE(); }
    void SetU32(size_t offset, uint32_t value) { Set(offset, value); }
    void SetU16(size_t offset, uint16_t value) { Set(offset, value); }
    void SetF32(size_t offset, float value) { Set(offset, value); }

    // The text of a 32-byte field up to its first NUL, at most the whole field.
    std::string Text(size_t offset) const {
        const char* first = reinterpret_cast<const char*>(At(offset).Run(kTextField));
        return first ? std::string(first, strnlen(first, kTextField)) : std::string();
    }
    // True when the field holds its NUL.
    bool TextTerminated(size_t offset) const {
        const uint8_t* first = At(offset).Run(kTextField);
        return first && std::memchr(first, 0, kTextField) != nullptr;
    }
    // Stores at most 31 bytes of the text and the NUL; false when the text had to be cut.
    bool SetText(size_t offset, const std::string& text) {
        const size_t length = text.size() < kTextField ? text.size() : kTextField - 1;
        std::memset(bytes + offset, 0, kTextField);
        std::memcpy(bytes + offset, text.data(), length);
        return length == text.size();
    }

  private:
    ByteReader At(size_t offset) const { return ByteReader(bytes, kSize).At(static_cast<int64_t>(offset)); }
    template <typename T>
    void Set(size_t offset, T value) {
        std::memcpy(bytes + offset, &value, sizeof value);
    }
};
