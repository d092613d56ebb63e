/*
 * Runs posted jobs on a few threads that share one queue, stop flag and condition variable, all
 * guarded by mutex_. post adds a thread per job until size_ is reached; stop sets the flag,
 * empties the queue and joins.
 */
#include "engine/runtime/worker_pool.hpp"

#include <algorithm>

namespace engine {

// hardware_concurrency may return 0 when unknown, which becomes 1; 8 cores with `most` 2 give 2.
WorkerPool::WorkerPool(unsigned most)
    : size_(std::clamp(std::thread::hardware_concurrency(), 1u, std::max(1u, most))) {}

WorkerPool::~WorkerPool() { stop(); }

void WorkerPool::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

void WorkerPool::post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
        if (threads_.size() < size_) threads_.emplace_back([this] { run(); });
    }
    wake_.notify_one();
}

void WorkerPool::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Checked before the queue, so stopping wins over waiting jobs.
        if (stopping_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Released during the job so that other threads can take jobs and post does not block.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace engine
