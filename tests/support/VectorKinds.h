#pragma once
// Vector code tested kind by kind. A suite derived from VectorKindTest runs once for each kind it
// is instantiated with (named after the kind), skipped where the processor lacks it; RunPlain and
// RunKind run a step with the plain loops or with the kind under test, so that the two outputs of
// one input can be compared. The inputs come from EveryValueAtEveryLane and Noise.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "host/Cpu.h"

namespace testing_support {

inline const char* CpuKindName(host::CpuKind kind) {
    switch (kind) {
        case host::CpuKind::Plain:
            return "Plain";
        case host::CpuKind::Sse2:
            return "Sse2";
        case host::CpuKind::Avx2:
            return "Avx2";
    }
    return "Unknown";
}

// Every kind, and the kinds that have vector forms to hold to the plain loop.
inline constexpr host::CpuKind kEveryCpuKind[] = {host::CpuKind::Plain, host::CpuKind::Sse2,
                                                  host::CpuKind::Avx2};
inline constexpr host::CpuKind kVectorCpuKinds[] = {host::CpuKind::Sse2, host::CpuKind::Avx2};

}  // namespace testing_support

namespace host {

// GoogleTest prints a kind by its name.
inline void PrintTo(CpuKind kind, std::ostream* out) {
    *out << testing_support::CpuKindName(kind);
}

}  // namespace host

namespace testing_support {

inline std::string CpuKindTestName(const testing::TestParamInfo<host::CpuKind>& info) {
    return CpuKindName(info.param);
}

// The k-th value of a run through 0 .. period - 1 that moves on by one place each period: over
// eight periods every value comes at every place of a vector of up to eight lanes.
inline uint32_t EveryValueAtEveryLane(size_t k, uint32_t period) {
    return static_cast<uint32_t>((k + k / period) % period);
}

// The same pseudo-random numbers on every run.
class Noise {
  public:
    uint32_t Next() { return m_seed = m_seed * 1103515245u + 12345u; }
    // 32 bits, each of them depending on the whole state.
    uint32_t Word() { return (Next() >> 16) | (Next() & 0xFFFF0000u); }

  private:
    uint32_t m_seed = 7;
};

class VectorKindTest : public testing::TestWithParam<host::CpuKind> {
  protected:
    void SetUp() override {
        if (!host::CpuHas(GetParam())) GTEST_SKIP() << "this processor has no " << CpuKindName(GetParam());
    }

    template <class Step>
    static void RunPlain(Step&& step) {
        const host::VectorKindForTest plain(host::CpuKind::Plain);
        step();
    }
    template <class Step>
    void RunKind(Step&& step) const {
        const host::VectorKindForTest kind(GetParam());
        step();
    }
};

}  // namespace testing_support
