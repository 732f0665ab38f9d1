#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine
{

class RoutineScheduler;
struct RoutineTask;

// A resumable routine: a C++20 coroutine returning Routine. It does nothing until it is
// started on a component (Component::StartRoutine), which runs it at once up to its first
// wait. Inside, `co_await` one of the waits below, or another Routine to run it nested and
// continue when it ends (its exception, if any, is rethrown in the caller).
//
//   engine::Routine Hint::ShowLater()
//   {
//       co_await engine::WaitSeconds(2.0f);
//       Show();
//   }
class [[nodiscard]] Routine
{
public:
    struct promise_type
    {
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }

    struct Awaiter
    {
        std::coroutine_handle<promise_type> child;
        bool await_ready() noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume()
        {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };

    // Nested run-and-wait: the child starts at once and the caller continues when it ends.
    Awaiter operator co_await() && noexcept { return Awaiter{handle}; }

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle, {}); }

    std::coroutine_handle<promise_type> handle;
};

// Base of the wait awaitables: they record what the running routine waits for.
struct RoutineWait
{
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// Waits N seconds of scaled time (frozen while the time scale is 0). At least one frame.
struct WaitSeconds : RoutineWait
{
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(std::coroutine_handle<>) const;
    float seconds;
};

// Waits N seconds of real time, ignoring the time scale. At least one frame.
struct WaitRealSeconds : RoutineWait
{
    explicit WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(std::coroutine_handle<>) const;
    float seconds;
};

// Resumes in the routine phase of the next frame.
struct NextFrame : RoutineWait
{
    void await_suspend(std::coroutine_handle<>) const;
};

// Resumes at the end of this frame, after drawing.
struct EndOfFrame : RoutineWait
{
    void await_suspend(std::coroutine_handle<>) const;
};

// What a wait's condition may be when it is written inside the co_await expression: nothing
// that owns a resource. GCC 12 destroys a lambda made in a co_await expression twice, so a
// captured shared_ptr was released once too often and its object freed while the routine
// still used it. A condition captures plain pointers or handles to what the routine's frame
// keeps alive, or is named before the co_await.
template <typename Condition>
concept AwaitableCondition =
    std::is_lvalue_reference_v<Condition> || std::is_trivially_destructible_v<std::remove_cvref_t<Condition>>;

// Polled once per frame from the next frame on; resumes when the condition holds.
struct WaitUntil : RoutineWait
{
    template <typename Condition>
    requires AwaitableCondition<Condition>
    explicit WaitUntil(Condition&& c) : condition(std::forward<Condition>(c)) {}
    void await_suspend(std::coroutine_handle<>) const;
    std::function<bool()> condition;
};

// Polled once per frame from the next frame on; resumes when the condition stops holding.
struct WaitWhile : RoutineWait
{
    template <typename Condition>
    requires AwaitableCondition<Condition>
    explicit WaitWhile(Condition&& c) : condition(std::forward<Condition>(c)) {}
    void await_suspend(std::coroutine_handle<>) const;
    std::function<bool()> condition;
};

} // namespace engine
