#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Background threads that take jobs in the order they were posted, several at once (a pack's pages decode
// side by side). The threads start with the first job; at destruction they finish the jobs in hand, drop those
// still waiting and join.
class WorkerPool {
public:
    // As many threads as the machine has cores, within 1 to `most`.
    explicit WorkerPool(unsigned most = 2);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(std::function<void()> job);
    // Finishes the jobs in hand, drops the rest and joins; later posts are dropped too.
    void stop();

private:
    void run();

    const unsigned size_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
