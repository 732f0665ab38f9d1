#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace engine
{

// Runs one function on its own thread; the main thread polls IsDone() once per frame (for
// example from a routine's WaitUntil). An exception in the function is kept for Error().
// The destructor joins, so a Worker must not outlive data its function uses.
class Worker final
{
public:
    explicit Worker(std::function<void()> work);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    bool IsDone() const { return done.load(std::memory_order_acquire); }
    // Valid once IsDone(); null when the function returned normally.
    std::exception_ptr Error() const { return IsDone() ? error : nullptr; }
    void Join();

private:
    std::exception_ptr error;
    std::atomic<bool> done{false};
    std::thread thread;
};

} // namespace engine
