/*
 * Runs coroutines as tasks. Start resumes a routine at once up to its first wait; the wait records
 * in the current task what it is waiting for, and ResumeFrame or ResumeEndOfFrame later reads that
 * record and resumes the innermost coroutine. currentTask connects the two sides and is set for
 * the span of a resume. Ended and stopped tasks are first only flagged, and Compact destroys their
 * coroutine frames once no resume is under way.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Guarded.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <limits>

namespace engine
{

enum class WaitKind
{
    None,
    NextFrame,
    ScaledSeconds,
    RealSeconds,
    Until,
    While,
    EndOfFrame,
};

struct RoutineTask
{
    std::uint64_t id = 0;
    InstanceSlot owner;
    // The outermost coroutine, owned by the task; the task ends when it does. `leaf` is the
    // innermost one, where the next resume must enter.
    std::coroutine_handle<Routine::promise_type> root;
    std::coroutine_handle<> leaf;
    RoutineScheduler::DoneCallback onDone;
    RoutineScheduler* scheduler = nullptr;

    WaitKind wait = WaitKind::None;
    // Compared with scaled or real time, depending on the kind of wait.
    double waitTarget = 0.0;
    std::function<bool()> condition;
    // Frame in which the wait began. ResumeFrame passes over the task until a later frame, so even
    // a wait of 0 seconds lasts one frame.
    std::int64_t suspendedFrame = 0;

    // True while the coroutine is on the call stack, when it must not be resumed again.
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

namespace
{
thread_local RoutineTask* currentTask = nullptr;

RoutineTask& RequireTask()
{
    // A wait outside a started routine is a programming error; fail loudly in debug.
    RoutineTask* task = currentTask;
    if (!task) std::terminate();
    return *task;
}

void SetWait(WaitKind kind)
{
    RoutineTask& task = RequireTask();
    task.wait = kind;
    task.suspendedFrame = task.scheduler->GetTime().frameCount;
}
} // namespace

// ---- Routine ----

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (handle) handle.destroy();
}

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> self) noexcept
{
    auto continuation = self.promise().continuation;
    // A root has no caller to continue, so control returns to the resume() call in Resume.
    if (!continuation) return std::noop_coroutine();
    // The caller becomes the leaf again before it runs, so its next wait is resumed in the right
    // place.
    if (currentTask) currentTask->leaf = continuation;
    return continuation;
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(std::coroutine_handle<> parent) noexcept
{
    child.promise().continuation = parent;
    if (currentTask) currentTask->leaf = child;
    return child;
}

// ---- waits ----

void WaitSeconds::await_suspend(std::coroutine_handle<>) const
{
    SetWait(WaitKind::ScaledSeconds);
    // A 2 second wait begun at time 10 is due at 12.
    currentTask->waitTarget = currentTask->scheduler->GetTime().time + seconds;
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<>) const
{
    SetWait(WaitKind::RealSeconds);
    currentTask->waitTarget = currentTask->scheduler->GetTime().RealtimeSinceStartup() + seconds;
}

void NextFrame::await_suspend(std::coroutine_handle<>) const
{
    SetWait(WaitKind::NextFrame);
}

void EndOfFrame::await_suspend(std::coroutine_handle<>) const
{
    SetWait(WaitKind::EndOfFrame);
}

void WaitUntil::await_suspend(std::coroutine_handle<>) const
{
    SetWait(WaitKind::Until);
    currentTask->condition = condition;
}

void WaitWhile::await_suspend(std::coroutine_handle<>) const
{
    SetWait(WaitKind::While);
    currentTask->condition = condition;
}

// ---- handle ----

bool RoutineHandle::IsRunning() const
{
    return scheduler && scheduler->IsRunning(id);
}

void RoutineHandle::Stop() const
{
    if (scheduler) scheduler->Stop(id);
}

// ---- scheduler ----

RoutineScheduler::RoutineScheduler(const Time& t) : time(t)
{
}

RoutineScheduler::~RoutineScheduler()
{
    // Destroying the root is enough: a nested Routine being awaited lives in its caller's frame,
    // and its destructor frees the child.
    for (auto& task : tasks)
        if (task->root) task->root.destroy();
}

RoutineTask* RoutineScheduler::Current()
{
    return currentTask;
}

RoutineHandle RoutineScheduler::Start(InstanceSlot owner, Routine routine, DoneCallback onDone)
{
    // The empty handle returned here reads as not running.
    if (!routine.Valid()) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId++;
    task->owner = owner;
    task->root = routine.Release();
    task->leaf = task->root;
    task->onDone = std::move(onDone);
    task->scheduler = this;
    // The task has its own heap allocation, so this reference survives growth of the vector when
    // the routine starts others.
    RoutineTask& ref = *task;
    tasks.push_back(std::move(task));
    // Made before Compact, which destroys a routine that ended without waiting.
    const RoutineHandle handle(this, ref.id);
    Resume(ref);
    Compact();
    return handle;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const
{
    for (const auto& task : tasks)
        if (task->id == id) return !task->finished && !task->stopped;
    return false;
}

void RoutineScheduler::Stop(std::uint64_t id)
{
    // A stopped routine gets no onDone call, neither here nor in Finish.
    for (auto& task : tasks)
        if (task->id == id && !task->finished) task->stopped = true;
    Compact();
}

void RoutineScheduler::StopAll(InstanceSlot owner)
{
    for (auto& task : tasks)
        if (task->owner == owner && !task->finished) task->stopped = true;
    Compact();
}

void RoutineScheduler::Resume(RoutineTask& task)
{
    // A routine may start another while it runs, so the outer task is put back afterwards.
    RoutineTask* previous = currentTask;
    currentTask = &task;
    task.running = true;
    task.wait = WaitKind::None;
    task.condition = nullptr;
    // Held until Finish returns, so a Stop called from the routine or its callback cannot free the
    // task still in use here.
    ++resumeDepth;
    task.leaf.resume();
    task.running = false;
    currentTask = previous;
    if (task.root.done()) Finish(task);
    --resumeDepth;
}

void RoutineScheduler::Finish(RoutineTask& task)
{
    task.finished = true;
    std::exception_ptr error = task.root.promise().exception;
    auto onDone = std::move(task.onDone);
    if (task.stopped) return;
    if (onDone)
    {
        // Receives a null pointer when the routine ended normally. Without a callback, an
        // exception is rethrown inside Guarded.
        onDone(error);
    }
    else if (error)
    {
        Guarded("Routine", [&] { std::rethrow_exception(error); });
    }
}

void RoutineScheduler::ResumeFrame()
{
    const std::int64_t frame = time.frameCount;
    // Keeps Compact from erasing tasks during the loop, which would shift the indices.
    ++resumeDepth;
    // Index loop: routines started while resuming are appended and wait for their turn.
    for (std::size_t i = 0; i < tasks.size(); ++i)
    {
        RoutineTask& task = *tasks[i];
        // A wait begun in frame 7 is first looked at in frame 8.
        if (task.finished || task.stopped || task.running || task.suspendedFrame >= frame) continue;
        bool ready = false;
        switch (task.wait)
        {
        case WaitKind::None:
        case WaitKind::NextFrame:
            ready = true;
            break;
        case WaitKind::ScaledSeconds:
            ready = time.time >= task.waitTarget;
            break;
        case WaitKind::RealSeconds:
            ready = time.RealtimeSinceStartup() >= task.waitTarget;
            break;
        case WaitKind::Until:
            // An empty condition counts as fulfilled, so it cannot hold the routine forever.
            ready = !task.condition || task.condition();
            break;
        case WaitKind::While:
            ready = !task.condition || !task.condition();
            break;
        // Never ready here; ResumeEndOfFrame picks these up.
        case WaitKind::EndOfFrame:
            break;
        }
        // A condition may have stopped this very routine (e.g. by destroying its owner).
        if (ready && !tasks[i]->stopped) Resume(*tasks[i]);
    }
    --resumeDepth;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame()
{
    // Ids are collected first, so a routine that waits for the end of the frame again during this
    // pass is left for the next call.
    std::vector<std::uint64_t> due;
    for (const auto& task : tasks)
        if (task->wait == WaitKind::EndOfFrame && !task->finished && !task->stopped && !task->running)
            due.push_back(task->id);
    ++resumeDepth;
    for (std::uint64_t id : due)
    {
        auto it = std::find_if(tasks.begin(), tasks.end(), [id](const auto& t) { return t->id == id; });
        // Looked up and checked again, since a routine resumed earlier in this pass may have
        // stopped this one.
        if (it != tasks.end() && !(*it)->stopped && !(*it)->finished) Resume(**it);
    }
    --resumeDepth;
    Compact();
}

void RoutineScheduler::Compact()
{
    // Frames of a routine that is still on the call stack are destroyed once it suspends.
    if (resumeDepth > 0) return;
    std::vector<std::unique_ptr<RoutineTask>> removed;
    // The stable order keeps the remaining routines resuming in the order they were started.
    auto keep = std::stable_partition(tasks.begin(), tasks.end(),
                                      [](const auto& t) { return !t->finished && !t->stopped; });
    for (auto it = keep; it != tasks.end(); ++it)
        removed.push_back(std::move(*it));
    tasks.erase(keep, tasks.end());
    // The tasks have left the list before their frames are destroyed, so a destructor in a frame
    // that calls back into the scheduler finds the list consistent.
    for (auto& task : removed)
        if (task->root) task->root.destroy();
}

double RoutineScheduler::NextRealTimeWait() const
{
    // Infinity is returned when no routine waits on real time; scaled waits are not considered.
    double next = std::numeric_limits<double>::infinity();
    for (const auto& task : tasks)
        if (task->wait == WaitKind::RealSeconds && !task->finished && !task->stopped && !task->running)
            next = std::min(next, task->waitTarget);
    return next;
}

std::size_t RoutineScheduler::RunningCount() const
{
    // Counts waiting routines as well, not just those on the call stack.
    return static_cast<std::size_t>(
        std::count_if(tasks.begin(), tasks.end(), [](const auto& t) { return !t->finished && !t->stopped; }));
}

} // namespace engine
