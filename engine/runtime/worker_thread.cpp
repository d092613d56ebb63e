/*
 * Runs posted jobs one at a time, in order, on a single thread started by the first post. The
 * queue and stop flag are shared under mutex_.
 */
#include "engine/runtime/worker_thread.hpp"

namespace engine {

WorkerThread::~WorkerThread() { stop(); }

void WorkerThread::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // False if no job was ever posted or after an earlier stop, so the destructor can call stop
    // again.
    if (thread_.joinable()) thread_.join();
}

void WorkerThread::post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
        // The stopping_ check above keeps a late post from starting a thread again after the join.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void WorkerThread::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Lets a running job post further jobs without deadlock.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace engine
