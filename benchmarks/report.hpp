#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string_view>

#include <fmt/core.h>

namespace kavex::bench {

/// A figure beside its baseline from the same run.
struct Measure {
    std::string_view name;
    std::string_view unit;
    double figure = 0;
    double baseline = 0;
};

/// Prints one row a measure, and remembers whether any fell short of its target.
class Report {
public:
    void at_most(double target, const Measure& measure) {
        row(measure, "<=", target, measure.figure <= target * measure.baseline);
    }

    void at_least(double target, const Measure& measure) {
        row(measure, ">=", target, measure.figure >= target * measure.baseline);
    }

    [[nodiscard]] int exit_status() const { return fell_short_ ? 1 : 0; }

private:
    void row(const Measure& measure, std::string_view relation, double target, bool met) {
        fmt::print("{:<52} {:>10.2f} {:<5} baseline {:>10.2f}  ratio {:>6.2f}  target {} {:<5g} {}\n",
                   measure.name, measure.figure, measure.unit, measure.baseline,
                   measure.figure / measure.baseline, relation, target, met ? "ok" : "short");
        std::fflush(stdout);
        fell_short_ = fell_short_ || !met;
    }

    bool fell_short_ = false;
};

/// How long one call of `work` takes, in milliseconds.
double time_ms(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Times `work` against `baseline`. The two take turns and the best round of each counts, so that
/// other load on the machine does not favour one of them.
Measure race(std::string_view name, int rounds, auto&& work, auto&& baseline) {
    constexpr double never = std::numeric_limits<double>::infinity();
    Measure best{.name = name, .unit = "ms", .figure = never, .baseline = never};
    for (int round = 0; round < rounds; ++round) {
        best.figure = std::min(best.figure, time_ms(work));
        best.baseline = std::min(best.baseline, time_ms(baseline));
    }
    return best;
}

/// Keeps the optimiser from dropping the work that made `value`.
void keep(const auto& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

}  // namespace kavex::bench
