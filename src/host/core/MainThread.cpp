/*
 * Guards one process-wide queue with a mutex: Post appends to it, while Drain and Clear swap it
 * into a local vector, so that reports run and are destroyed outside the lock.
 */
#include "host/core/MainThread.h"

#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "host/platform/Log.h"

namespace kw {
namespace {

std::mutex& QueueMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}

}  // namespace

void MainThread::Post(std::function<void()> report) {
    // An empty function is dropped here, as calling it in Drain would throw.
    if (!report) return;
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().push_back(std::move(report));
}

size_t MainThread::Drain() {
    std::vector<std::function<void()>> due;
    {
        // The mutex is not recursive, so a report that calls Post would deadlock if the lock were
        // still held while it ran.
        std::lock_guard<std::mutex> lock(QueueMutex());
        due.swap(Queue());
    }
    for (auto& report : due) {
        try {
            report();
        } catch (const std::exception& e) {
            log::Error(log::Cat("posted report failed: ", e.what()));
        } catch (...) {
            log::Error("posted report failed");
        }
    }
    return due.size();
}

size_t MainThread::Pending() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    return Queue().size();
}

void MainThread::Clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        dropped.swap(Queue());
    }
}

}  // namespace kw
