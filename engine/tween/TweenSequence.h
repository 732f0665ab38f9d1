#pragma once

#include "engine/tween/TweenCore.h"

#include <memory>
#include <vector>

namespace engine::detail
{

// A timeline of nested tweens and callbacks. It owns its nested tweens: they run only as the
// sequence moves, and a nested tween whose target dies is skipped from then on. Entries are
// fixed once the sequence starts. Incremental loops restart.
class TweenSequence final : public TweenCore
{
public:
    explicit TweenSequence(Handle<Instance> owner);

    // `at` is seconds from the start of the sequence; the nested tween's own delay comes on top.
    void Add(double at, std::unique_ptr<TweenCore> tween);
    void AddCallback(double at, TweenCallback callback);
    // Moves every entry later by `seconds`.
    void Prepend(double seconds);
    // Makes the sequence at least `seconds` long.
    void Extend(double seconds);
    // Where the last entry added starts: the place Join uses.
    double LastStart() const { return lastStart; }

    void ForEachChild(const std::function<void(TweenCore&)>& visit) override;

protected:
    void CaptureStart() override;
    void Show(int loopIndex, double u, bool fire, const Pass& pass) override;
    void ShowStart() override;
    void BeginLoop() override;

private:
    struct Entry
    {
        double at = 0.0;
        std::unique_ptr<TweenCore> tween; // null for a callback
        Callback callback;
        double Start() const { return tween ? at + tween->delay : at; }
    };

    void Forward(double to, bool fire, const Pass& pass);
    void Backward(double to, bool fire, const Pass& pass);
    void MoveChildrenForward(double to, bool fire, const Pass& pass);
    void MoveChildrenBackward(double to, bool fire, const Pass& pass);

    std::vector<Entry> entries; // by start time once started
    double lastStart = 0.0;
    double inner = -1.0; // position on one loop, seconds; below 0 before the start
};

} // namespace engine::detail
