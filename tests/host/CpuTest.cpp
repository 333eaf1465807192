#include "host/Cpu.h"

#include <gtest/gtest.h>

#include "VectorKinds.h"

namespace {

using host::CpuKind;

// Vector code runs the widest kind the processor has, and the kinds are ordered: a processor
// with one has every narrower one. An x86-64 build always has SSE2.
TEST(CpuTest, VectorCodeTakesTheWidestKindTheProcessorHas) {
    CpuKind widest = CpuKind::Plain;
    for (CpuKind kind : testing_support::kEveryCpuKind) {
        if (!host::CpuHas(kind)) break;
        widest = kind;
    }
    for (CpuKind kind : testing_support::kEveryCpuKind)
        EXPECT_EQ(host::CpuHas(kind), kind <= widest) << testing_support::CpuKindName(kind);
    EXPECT_EQ(host::VectorKind(), widest);
#if defined(__x86_64__)
    EXPECT_TRUE(host::CpuHas(CpuKind::Sse2));
#endif
}

// A test's choice holds while it lives, nests, and is undone after; a kind the processor lacks
// is never taken, whatever is asked.
TEST(CpuTest, AChoiceForATestHoldsWhileItLivesAndIsUndoneAfter) {
    const CpuKind before = host::VectorKind();
    for (CpuKind kind : testing_support::kEveryCpuKind) {
        {
            const host::VectorKindForTest outer(CpuKind::Plain);
            EXPECT_EQ(host::VectorKind(), CpuKind::Plain);
            {
                const host::VectorKindForTest inner(kind);
                EXPECT_EQ(host::VectorKind(), host::CpuHas(kind) ? kind : CpuKind::Plain)
                    << testing_support::CpuKindName(kind);
            }
            EXPECT_EQ(host::VectorKind(), CpuKind::Plain);
        }
        EXPECT_EQ(host::VectorKind(), before);
    }
}

}  // namespace
