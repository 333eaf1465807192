#pragma once
// A benchmark's figure as a ratio to anchors timed in the same loop: every iteration runs each
// anchor and then the subject, each timed on its own, so all of them see the same machine and the
// same caches. The reported time is the subject's alone (the benchmark uses manual time); each
// ratio is a counter named after its anchor: the subject's total time over the anchor's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class Ratios {
  public:
    explicit Ratios(benchmark::State& state) : m_state(state) {}

    // After the loop: one counter per anchor.
    void Report() {
        for (const auto& [name, seconds] : m_anchors)
            if (seconds > 0) m_state.counters[name] = benchmark::Counter(m_subject / seconds);
    }

    // Anchors are told apart by the order in which an iteration runs them.
    template <typename F>
    void Anchor(const char* name, F&& work) {
        const double seconds = Time(work);
        if (m_next == m_anchors.size()) m_anchors.emplace_back(name, 0.0);
        m_anchors[m_next++].second += seconds;
    }
    template <typename F>
    void Subject(F&& work) {
        const double seconds = Time(work);
        m_subject += seconds;
        m_state.SetIterationTime(seconds);
        m_next = 0;
    }

  private:
    template <typename F>
    static double Time(F& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State& m_state;
    std::vector<std::pair<std::string, double>> m_anchors;
    size_t m_next = 0;
    double m_subject = 0;
};

}  // namespace bench
