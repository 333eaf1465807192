#pragma once
// A bounded reader over bytes in memory: a start, a size and a position. Every read checks that
// its bytes lie inside the buffer before it takes them. A read that would pass the end takes
// nothing, leaves the position where it was and marks the reader failed; the mark is sticky, so
// every later read fails too and gives zero (or null, or false), and a run of reads can be
// checked once at its end with Ok(). Numbers are little-endian whatever the host's order.
// Positions, counts and offsets are signed 64-bit: a negative one is refused, and a value taken
// from a file cannot wrap the arithmetic, as every check compares against what is left.

#include <bit>
#include <cstdint>
#include <cstring>

class ByteReader {
  public:
    ByteReader() = default;
    // Null data, or a negative size, reads as an empty buffer.
    ByteReader(const uint8_t* data, int64_t size)
        : m_data(data && size > 0 ? data : nullptr), m_size(data && size > 0 ? size : 0) {}

    int64_t Size() const { return m_size; }
    int64_t Position() const { return m_position; }
    int64_t Remaining() const { return m_size - m_position; }
    bool Ok() const { return m_ok; }
    // True when `count` more bytes can be read (never after a failure).
    bool Has(int64_t count) const { return m_ok && count >= 0 && count <= Remaining(); }

    uint8_t U8() {
        const uint8_t* p = Take(1);
        return p ? p[0] : 0;
    }
    uint16_t U16LE() {
        const uint8_t* p = Take(2);
        return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
    }
    int16_t I16LE() { return static_cast<int16_t>(U16LE()); }
    uint32_t U32LE() {
        const uint8_t* p = Take(4);
        return p ? uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24 : 0;
    }
    int32_t I32LE() { return static_cast<int32_t>(U32LE()); }
    float F32LE() { return std::bit_cast<float>(U32LE()); }

    // The next `count` bytes in place, or null.
    const uint8_t* Run(int64_t count) { return Take(count); }
    // Copies the next `count` bytes to `out`; on failure `out` is left as it was.
    bool Bytes(void* out, int64_t count) {
        const uint8_t* p = Take(count);
        if (p && count > 0) std::memcpy(out, p, static_cast<size_t>(count));
        return p != nullptr;
    }
    // A reader over the next `count` bytes, which this one passes over. When fewer are left, both
    // readers are failed.
    ByteReader Sub(int64_t count) {
        const uint8_t* p = Take(count);
        if (!p) return Failed();
        return ByteReader(p, count);
    }
    bool Skip(int64_t count) { return Take(count) != nullptr; }
    // A copy of this reader moved to `offset` from the start, for a field at a fixed place; this
    // one stays where it is. Out of range, the copy is failed.
    ByteReader At(int64_t offset) const {
        ByteReader copy = *this;
        copy.Seek(offset);
        return copy;
    }
    // Moves to `offset` from the start; the end itself is a valid place.
    bool Seek(int64_t offset) {
        if (!m_ok || offset < 0 || offset > m_size) return Fail();
        m_position = offset;
        return true;
    }

  private:
    static ByteReader Failed() {
        ByteReader reader;
        reader.m_ok = false;
        return reader;
    }
    bool Fail() {
        m_ok = false;
        return false;
    }
    // The next `count` bytes, advancing past them; a zero count gives a valid pointer too.
    const uint8_t* Take(int64_t count) {
        if (!Has(count)) {
            Fail();
            return nullptr;
        }
        static const uint8_t kNothing = 0;
        const uint8_t* p = m_data ? m_data + m_position : &kNothing;
        m_position += count;
        return p;
    }

    const uint8_t* m_data = nullptr;
    int64_t m_size = 0;
    int64_t m_position = 0;
    bool m_ok = true;
};
