/*
 * Forks a process for each strategy and gathers the results over pipes in one parent loop. The
 * child simulates and writes its progress, then a record or an error, as text lines; the parent
 * polls the open pipes, splits what arrives into lines and stores them in that strategy's Worker.
 * The end of a pipe marks the end of its worker and frees the slot for the next strategy. An error
 * sent by a worker is raised only after all of them have ended.
 */
#include "parallel_runs.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>

#include "simulation.hpp"
#include "summary.hpp"

namespace balance {
namespace {

// The longest single wait, so the progress display still gets its turn when no worker sends
// anything.
constexpr int kPollMilliseconds = 250;
// A log (not a terminal) gets a progress line this often.
constexpr auto kLogInterval = std::chrono::seconds(5);

// Every message is one line: "P seconds mission area", "R record-json" or "E message".
void sendLine(int fd, const std::string& line) {
    const std::string text = line + '\n';
    // write() may take only part of the text, as a record can be larger than the pipe's buffer, so
    // each pass goes on from what was sent.
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = write(fd, text.data() + sent, text.size() - sent);
        // Nothing more can be said through a pipe that fails, so only the exit status tells
        // finish() about it.
        if (n < 0) _exit(3);
        sent += static_cast<std::size_t>(n);
    }
}

[[noreturn]] void runWorker(int fd, const Strategy& strategy, double seconds, std::uint64_t seed,
                            double awaySeconds) {
    int code = 0;
    try {
        const RunRecord record = simulate(
            strategy, seconds, seed,
            [fd](double at, int mission, int area) {
                sendLine(fd,
                         "P " + std::to_string(at) + " " + std::to_string(mission) + " " + std::to_string(area));
            },
            awaySeconds);
        // dump() without an indent keeps the JSON on one line and escapes line breaks inside
        // strings, which the line protocol depends on.
        sendLine(fd, "R " + toJson(record).dump());
    } catch (const std::exception& error) {
        sendLine(fd, std::string("E ") + error.what());
        code = 1;
    }
    close(fd);
    // The worker is a copy of this process: nothing of the parent's may run again at its exit.
    _exit(code);
}

// The parent's view of one strategy's process. `fd` is -1 before start() and again after finish(),
// which is how the poll loop picks out the running ones.
struct Worker {
    const Strategy* strategy = nullptr;
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
    double seconds = 0;
    int mission = 1;
    int area = 1;
    bool started = false;
    bool done = false;
    std::optional<RunRecord> record;
    std::string error;
};

void handleLine(Worker& worker, const std::string& line) {
    if (line.rfind("P ", 0) == 0) {
        std::sscanf(line.c_str() + 2, "%lf %d %d", &worker.seconds, &worker.mission, &worker.area);
    } else if (line.rfind("R ", 0) == 0) {
        worker.record = recordFromJson(nlohmann::json::parse(line.substr(2)));
    } else if (line.rfind("E ", 0) == 0) {
        worker.error = line.substr(2);
    }
}

std::string progressLine(const std::vector<Worker>& workers) {
    std::string line;
    for (const Worker& w : workers) {
        if (!line.empty()) line += " | ";
        line += w.strategy->name + " ";
        if (!w.started) {
            line += "waiting";
            continue;
        }
        line += clockTime(w.seconds) + " mission " + std::to_string(w.mission) + " area " + std::to_string(w.area);
        if (w.done) line += " done";
    }
    return line;
}

void start(Worker& worker, double seconds, std::uint64_t seed, double awaySeconds, std::ostream& err) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for a worker");
    err.flush();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start a worker process");
    if (pid == 0) {
        close(fds[0]);
        runWorker(fds[1], *worker.strategy, seconds, seed, awaySeconds);
    }
    // The parent must drop its write end before the next fork: while any copy of it stays open,
    // read() never reports the end of this worker's output.
    close(fds[1]);
    worker.pid = pid;
    worker.fd = fds[0];
    worker.started = true;
}

// Reads what is there; false at the end of the worker's output.
bool drain(Worker& worker) {
    char chunk[65536];
    const ssize_t n = read(worker.fd, chunk, sizeof chunk);
    if (n <= 0) return false;
    worker.buffer.append(chunk, static_cast<std::size_t>(n));
    // A chunk can end in the middle of a line, and the tail waits in the buffer for the next read:
    // "P 12" followed by "0.5 1 3" and a line break is handled once, as "P 120.5 1 3".
    for (std::size_t end; (end = worker.buffer.find('\n')) != std::string::npos;) {
        handleLine(worker, worker.buffer.substr(0, end));
        worker.buffer.erase(0, end + 1);
    }
    return true;
}

void finish(Worker& worker) {
    close(worker.fd);
    worker.fd = -1;
    int status = 0;
    waitpid(worker.pid, &status, 0);
    worker.done = true;
    // The worker's own message is kept, as it says more than the status. Without one, success
    // takes a normal exit, code 0 and a record.
    if (worker.error.empty() && (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !worker.record)) {
        worker.error = "the worker process ended without a result";
    }
}

}  // namespace

std::vector<RunRecord> runInParallel(const std::vector<Strategy>& strategies, double seconds, std::uint64_t seed,
                                     int jobs, std::ostream& err, bool interactive, double awaySeconds) {
    std::vector<Worker> workers(strategies.size());
    for (std::size_t i = 0; i < strategies.size(); ++i) workers[i].strategy = &strategies[i];
    std::size_t next = 0;
    int running = 0;
    auto lastLog = std::chrono::steady_clock::now();
    while (true) {
        // Fills the free slots; `jobs` must be at least 1. With 3 strategies and 2 jobs, two start
        // at once and the third on the pass after one of them finishes.
        for (; next < workers.size() && running < jobs; ++next, ++running)
            start(workers[next], seconds, seed, awaySeconds, err);
        if (running == 0) break;
        std::vector<pollfd> polled;
        std::vector<Worker*> owners;
        for (Worker& worker : workers) {
            if (worker.fd < 0) continue;
            polled.push_back({worker.fd, POLLIN, 0});
            owners.push_back(&worker);
        }
        poll(polled.data(), polled.size(), kPollMilliseconds);
        for (std::size_t i = 0; i < polled.size(); ++i) {
            // A hang-up also sets revents, so it leads to a read like data does; what the worker
            // wrote just before its exit is read first, and only then does drain() return false.
            if (polled[i].revents == 0 || drain(*owners[i])) continue;
            finish(*owners[i]);
            --running;
        }
        const auto now = std::chrono::steady_clock::now();
        if (interactive) {
            err << "\r\033[K" << progressLine(workers) << std::flush;
        } else if (now - lastLog >= kLogInterval || running == 0) {
            // Also reached when no worker is running, so the final state is logged even if the run
            // was shorter than the interval.
            err << progressLine(workers) << '\n' << std::flush;
            lastLog = now;
        }
    }
    if (interactive) err << '\n';
    std::vector<RunRecord> records;
    // Records follow the order of the strategies, not of finishing, and the first failed strategy
    // in that order is the one reported.
    for (Worker& worker : workers) {
        if (!worker.error.empty()) throw std::runtime_error(worker.strategy->name + ": " + worker.error);
        records.push_back(std::move(*worker.record));
    }
    return records;
}

}  // namespace balance
