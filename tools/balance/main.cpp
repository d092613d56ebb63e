/*
 * Turns the command line into simulated runs and their reports. The parsed options go to
 * runInParallel, which returns one record per strategy; each record becomes a CSV and a summary,
 * and these then feed the two summary files and the charts. The first failure ends the program:
 * exit code 2 for bad options or an unusable output folder, 1 for a failed run or write.
 */
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "charts.hpp"
#include "command_line.hpp"
#include "parallel_runs.hpp"
#include "summary.hpp"

namespace {

constexpr double kHour = 3600;

// Opening, writing and flushing share one check: a stream that failed to open or to write stays
// failed, so the flush at the end reports that too.
bool writeFile(const std::filesystem::path& path, const auto& write) {
    std::ofstream file(path, std::ios::binary);
    write(file);
    return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
    const balance::ParsedOptions parsed = balance::parseCommandLine(argc, argv);
    if (!parsed.options) {
        std::cerr << "steelbarrage-balance: " << parsed.error << '\n' << balance::usage();
        return 2;
    }
    const balance::Options& options = *parsed.options;
    if (options.help) {
        std::cout << balance::usage();
        return 0;
    }
    const std::filesystem::path out(options.out);
    std::error_code error;
    // The error_code form does not throw on failure; the is_directory check below decides, so a
    // folder that already exists is fine.
    std::filesystem::create_directories(out, error);
    if (!std::filesystem::is_directory(out)) {
        std::cerr << "steelbarrage-balance: --out: cannot make the folder '" << options.out << "'\n";
        return 2;
    }

    std::vector<balance::RunRecord> records;
    try {
        // hardware_concurrency() may return 0 when the count is unknown, and runInParallel starts
        // nothing with 0 jobs.
        const int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        records = balance::runInParallel(options.strategies, options.hours * kHour, options.seed, jobs, std::cerr,
                                         isatty(STDERR_FILENO) != 0, options.awayHours * kHour);
    } catch (const std::exception& failure) {
        std::cerr << "steelbarrage-balance: " << failure.what() << '\n';
        return 1;
    }

    std::vector<balance::Summary> summaries;
    for (const balance::RunRecord& record : records) {
        summaries.push_back(balance::summarize(record));
        if (!writeFile(out / (record.strategy + ".csv"),
                       [&](std::ostream& o) { balance::writeRowsCsv(o, record); })) {
            std::cerr << "steelbarrage-balance: cannot write " << (out / (record.strategy + ".csv")) << '\n';
            return 1;
        }
    }
    const bool written =
        writeFile(out / "summary.csv", [&](std::ostream& o) { balance::writeSummaryCsv(o, summaries); }) &&
        writeFile(out / "summary.md", [&](std::ostream& o) {
            balance::writeSummaryMarkdown(o, summaries, options.strategies, options.hours, options.seed);
        });
    // An empty name means success, so a failed summary takes the same path to the message as a
    // failed chart.
    const std::string failedChart = written ? balance::writeCharts(records, out.string()) : "summary";
    if (!failedChart.empty()) {
        std::cerr << "steelbarrage-balance: cannot write the " << failedChart << " in '" << options.out << "'\n";
        return 1;
    }
    // Faults are reported for the reader but leave the exit code at 0.
    for (const balance::Summary& summary : summaries) {
        for (const balance::Fault& fault : summary.faults) {
            std::cerr << "steelbarrage-balance: " << summary.strategy << ": from "
                      << balance::clockTime(fault.time) << ", " << fault.count << " times: " << fault.what << '\n';
        }
    }
    std::cout << "wrote " << records.size() << " CSVs, summary.md, summary.csv, area.png, area_time.png and "
              << "money.png into " << options.out << '\n';
    return 0;
}
