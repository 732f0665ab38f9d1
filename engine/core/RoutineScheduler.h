#pragma once

#include "engine/core/Instance.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{

class Time;

// Runs the routines of one world. Each routine belongs to a component (its owner slot) and
// is destroyed with it. Routines resume in start order, in two frame phases: ResumeFrame
// (timed, one-frame and condition waits) and ResumeEndOfFrame.
class RoutineScheduler final
{
public:
    using DoneCallback = std::function<void(std::exception_ptr)>;

    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. An exception ends the routine: with
    // onDone set it is handed there (onDone also runs, with null, on a normal end);
    // without it, it is logged as an error. onDone does not run when the routine is stopped.
    RoutineHandle Start(InstanceSlot owner, Routine routine, DoneCallback onDone = {});

    bool IsRunning(std::uint64_t id) const;
    void Stop(std::uint64_t id);
    void StopAll(InstanceSlot owner);

    void ResumeFrame();
    void ResumeEndOfFrame();

    std::size_t RunningCount() const;
    // The earliest moment, in the clock's real seconds since start, at which a routine waiting
    // in real time (WaitRealSeconds) becomes due; infinity when none waits so. Lets a frame loop
    // that sleeps between frames wake for it rather than a frame late.
    double NextRealTimeWait() const;

    // Called by the waits while a routine runs; exposed for them only.
    static RoutineTask* Current();
    const Time& GetTime() const { return time; }

private:
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Compact();

    const Time& time;
    std::vector<std::unique_ptr<RoutineTask>> tasks; // in start order
    std::uint64_t nextId = 1;
    int resumeDepth = 0;
};

} // namespace engine
