#pragma once
// The inner loop of every colour-keyed blit: one row of 32-bit pixels copied over another, each
// source pixel whose low 24 bits equal the key left out (the fourth byte never counts), so the
// target keeps its pixel there.
//
// SSE2 copies four pixels at a time with a compare and a select, AVX2 eight at a time, the plain
// loop one; host::VectorKind() (host/Cpu.h) says which runs. All give the same pixels; the rows
// must not overlap.

#include <cstddef>
#include <cstdint>

namespace host {

// Copies `count` pixels from src to dst, keeping dst where (src & 0x00FFFFFF) == key.
void CopyKeyedRow(uint32_t* dst, const uint32_t* src, size_t count, uint32_t key);

}  // namespace host
