#pragma once

#include <cstdint>

namespace engine
{

class RoutineScheduler;

// Names one started routine. Reads as not running once the routine ended, was stopped, or
// its owner was destroyed. Valid only while the world that started it exists.
class RoutineHandle final
{
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* s, std::uint64_t routineId) : scheduler(s), id(routineId) {}

    bool IsRunning() const;
    void Stop() const;
    std::uint64_t Id() const { return id; }
    explicit operator bool() const { return IsRunning(); }

private:
    RoutineScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
};

} // namespace engine
