#pragma once

#include <atomic>

namespace pelluvia
{

// A flag the log writer may read from a worker thread: every read and write is atomic, and
// copying reads one and writes the other, so a state struct holding it can still be assigned.
class SharedFlag final
{
public:
    SharedFlag() = default;
    SharedFlag(const SharedFlag& other) : value(other.value.load()) {}
    SharedFlag& operator=(const SharedFlag& other)
    {
        value = other.value.load();
        return *this;
    }
    SharedFlag& operator=(bool on)
    {
        value = on;
        return *this;
    }
    operator bool() const { return value; }

private:
    std::atomic<bool> value{false};
};

} // namespace pelluvia
