#pragma once
// The inner loop of every colour-keyed blit: one row of 32-bit pixels copied over another, each
// source pixel whose low 24 bits equal the key left out (the fourth byte never counts), so the
// target keeps its pixel there.
//
// x86-64 always has SSE2, which copies four pixels at a time with a compare and a select; where
// the processor has AVX2 (asked once, at the first copy) eight at a time. Other machines take the
// plain loop. All ways give the same pixels; the rows must not overlap.

#include <cstddef>
#include <cstdint>

namespace host {

enum class KeyedRowKind { Plain, Sse2, Avx2 };

// The kind CopyKeyedRow uses on this machine: the widest one the processor has.
KeyedRowKind BestKeyedRowKind();
// Whether this machine can run that kind.
bool KeyedRowKindRuns(KeyedRowKind kind);

// Copies `count` pixels from src to dst, keeping dst where (src & 0x00FFFFFF) == key.
void CopyKeyedRow(uint32_t* dst, const uint32_t* src, size_t count, uint32_t key);
// The same by one chosen kind, which must run here (tests compare the kinds).
void CopyKeyedRowAs(KeyedRowKind kind, uint32_t* dst, const uint32_t* src, size_t count, uint32_t key);

}  // namespace host
