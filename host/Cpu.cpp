#include "host/Cpu.h"

namespace host {

namespace {

CpuKind WidestKind() {
#if MORVESSA_X86_VECTORS
    // Safe to ask before the runtime's own start-up has asked (a static's constructor may be
    // first). The answer counts AVX2 only where the system also saves its registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? CpuKind::Avx2 : CpuKind::Sse2;
#else
    return CpuKind::Plain;
#endif
}

CpuKind Widest() {
    static const CpuKind s_widest = WidestKind();
    return s_widest;
}

CpuKind& Chosen() {
    static CpuKind s_chosen = Widest();
    return s_chosen;
}

}  // namespace

bool CpuHas(CpuKind kind) {
    return kind <= Widest();
}

CpuKind VectorKind() {
    return Chosen();
}

VectorKindForTest::VectorKindForTest(CpuKind kind) : m_before(Chosen()) {
    if (CpuHas(kind)) Chosen() = kind;
}

VectorKindForTest::~VectorKindForTest() {
    Chosen() = m_before;
}

}  // namespace host
