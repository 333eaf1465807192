#pragma once
// The one place that knows which vector instructions this processor runs. Vector code anywhere
// in the tree includes this header instead of the compiler's intrinsics headers, compiles its
// x86 forms under `#if MORVESSA_X86_VECTORS`, marks an AVX2 function with
// __attribute__((target("avx2"))), and asks VectorKind() at run time which form to take. The
// layers test holds every other file to that, and the build's -Wundef makes the switch an error
// where this header is missing.
//
// The kinds are ordered, each one a superset of those before it: every x86-64 processor has
// SSE2, some have AVX2 as well, other machines take the plain loops. The processor is asked once,
// at the first question. A path that has no form for the kind asked takes its widest form below
// it (AVX2 asked, SSE2 written: SSE2). Every form of a path gives the same pixels as its plain
// loop; the tests hold each kind to that with VectorKindForTest.

#include <cstdint>

#if defined(__x86_64__)
#define MORVESSA_X86_VECTORS 1
#include <immintrin.h>
#else
#define MORVESSA_X86_VECTORS 0
#endif

namespace host {

enum class CpuKind : uint8_t { Plain, Sse2, Avx2 };

// Whether this processor runs code of that kind.
bool CpuHas(CpuKind kind);

// The kind vector code takes now: the widest the processor has, unless a test chose another.
CpuKind VectorKind();

// For tests only: while one lives, VectorKind() is `kind`, so that each kind's output can be
// compared with the plain loop's on one machine. A kind the processor lacks is not taken
// (VectorKind() stays as it was); a test asks CpuHas first. Not for use across threads.
class VectorKindForTest {
  public:
    explicit VectorKindForTest(CpuKind kind);
    ~VectorKindForTest();
    VectorKindForTest(const VectorKindForTest&) = delete;
    VectorKindForTest& operator=(const VectorKindForTest&) = delete;

  private:
    CpuKind m_before;
};

}  // namespace host
