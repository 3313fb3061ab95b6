#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace karvotest {

// Prints the benchmarks as usual, keeps each one's real time per iteration,
// and prints the ratios asked for once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            Times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void PrintRatio(const std::string& label, const std::string& numerator, const std::string& denominator) const
    {
        const auto top = Times.find(numerator), bottom = Times.find(denominator);
        if (top == Times.end() || bottom == Times.end() || bottom->second <= 0)
            return;
        std::printf("%-44s %8.2f  (%s / %s)\n", label.c_str(), top->second / bottom->second, numerator.c_str(),
                    denominator.c_str());
    }

private:
    std::map<std::string, double> Times;
};

}  // namespace karvotest
