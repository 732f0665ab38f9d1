#pragma once

#include "engine/core/Guarded.h"
#include "engine/core/Instance.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{

// Identifies one subscription of one signal; 0 is never a valid id.
using SubscriptionId = std::uint64_t;

// An event that a lower layer raises and higher layers listen to. Every subscription belongs
// to an owner object or component and ends when the owner is destroyed (its handle reads as
// absent), or when it is unsubscribed; nothing stored here outlives its owner's use.
//
// Raise calls the live subscribers in subscription order. A handler may subscribe,
// unsubscribe, destroy its owner or destroy the signal itself during the call: a subscription
// added during a raise is first called by the next raise, one removed is not called again,
// and a destroyed signal calls nobody further. A handler that throws is logged and the others
// still run. Main thread only; not copyable (moving keeps the subscriptions).
template <class... Args>
class Signal
{
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;

    ~Signal()
    {
        if (state) state->alive = false;
    }

    SubscriptionId Subscribe(const Instance& owner, Handler handler)
    {
        State& s = GetState();
        const SubscriptionId id = ++s.lastId;
        s.entries.push_back(Entry{id, owner.Slot(), std::move(handler)});
        return id;
    }

    void Unsubscribe(SubscriptionId id)
    {
        if (!state) return;
        for (Entry& entry : state->entries)
        {
            if (entry.id == id) entry.handler = nullptr;
        }
        Compact(*state);
    }

    // Ends every subscription of `owner`.
    void UnsubscribeAll(const Instance& owner)
    {
        if (!state) return;
        for (Entry& entry : state->entries)
        {
            if (entry.owner == owner.Slot()) entry.handler = nullptr;
        }
        Compact(*state);
    }

    void Raise(Args... args)
    {
        if (!state) return;
        // The state is held here so that a handler that destroys the signal leaves it readable.
        std::shared_ptr<State> held = state;
        ++held->raising;
        const std::size_t count = held->entries.size();
        for (std::size_t i = 0; i < count && held->alive; ++i)
        {
            Entry& entry = held->entries[i];
            if (!entry.handler || !Instance::Resolve(entry.owner))
            {
                entry.handler = nullptr;
                continue;
            }
            // A copy, so that a handler unsubscribing itself does not destroy the running function.
            Handler handler = entry.handler;
            Guarded("Signal handler", [&] { handler(args...); });
        }
        --held->raising;
        Compact(*held);
    }

    // Subscriptions whose owner is still alive.
    std::size_t SubscriberCount() const
    {
        if (!state) return 0;
        std::size_t n = 0;
        for (const Entry& entry : state->entries)
        {
            if (entry.handler && Instance::Resolve(entry.owner)) ++n;
        }
        return n;
    }

    void Clear()
    {
        if (!state) return;
        for (Entry& entry : state->entries) entry.handler = nullptr;
        Compact(*state);
    }

private:
    struct Entry
    {
        SubscriptionId id = 0;
        InstanceSlot owner;
        Handler handler;
    };

    struct State
    {
        std::vector<Entry> entries;
        SubscriptionId lastId = 0;
        int raising = 0;
        bool alive = true;
    };

    State& GetState()
    {
        if (!state) state = std::make_shared<State>();
        return *state;
    }

    static void Compact(State& s)
    {
        if (s.raising > 0) return;
        std::erase_if(s.entries, [](const Entry& entry) { return !entry.handler || !Instance::Resolve(entry.owner); });
    }

    std::shared_ptr<State> state;
};

} // namespace engine
