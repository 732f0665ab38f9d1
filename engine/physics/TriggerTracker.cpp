/*
 * Finds the collider pairs that overlap in a step and turns the difference from the stored
 * contacts into exit, enter and stay messages. Step gets the pairs from Overlapping, sorts them
 * into those three groups, stores the new contact list and only then calls Deliver. Forget ends
 * one collider's contacts outside that comparison. Contacts hold handles instead of pointers,
 * because handlers may destroy colliders while messages are still going out.
 */
#include "engine/physics/TriggerTracker.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/MessageSender.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace engine
{

namespace
{
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

// The smaller slot key comes first, so a pair has the same key whichever side is named first: 9
// and 4 give (4, 9) either way.
PairKey Key(const Handle<Component>& a, const Handle<Component>& b)
{
    // minmax returns references to its arguments, so the result has to be copied into a PairKey
    // within this statement.
    return std::minmax(a.RawSlot().Key(), b.RawSlot().Key());
}
} // namespace

std::vector<TriggerTracker::Contact>
TriggerTracker::Overlapping(const std::vector<Candidate>& candidates) const
{
    // A contact needs a trigger, so without one the sort and sweep are skipped.
    if (std::none_of(candidates.begin(), candidates.end(), [](const Candidate& c) { return c.isTrigger; }))
        return {};
    // Sweep along x: only boxes whose x ranges meet are compared.
    std::vector<std::size_t> order;
    // A NaN edge would break the ordering the sort relies on. Boxes with a non-finite x edge take
    // part in no contact.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (std::isfinite(candidates[i].bounds.Min().x) && std::isfinite(candidates[i].bounds.Max().x))
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b)
                     { return candidates[a].bounds.Min().x < candidates[b].bounds.Min().x; });

    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        const Candidate& a = candidates[order[i]];
        const float reach = a.bounds.Max().x;
        // The boxes are sorted by left edge, so the first one starting beyond `reach` ends the
        // scan. A box from 0 to 2 is compared with later ones starting at 1 or 2, but not at 2.5.
        for (std::size_t j = i + 1; j < order.size() && candidates[order[j]].bounds.Min().x <= reach; ++j)
        {
            const Candidate& b = candidates[order[j]];
            if (!a.isTrigger && !b.isTrigger) continue;
            if (&a.collider->GetObject() == &b.collider->GetObject()) continue;
            const bool overlap =
                space == Space::World3D ? a.bounds.Overlaps(b.bounds) : a.bounds.OverlapsXY(b.bounds);
            if (!overlap) continue;
            // The closer tests run after the cheap box test, and each shape is asked about the
            // other side's bounds.
            if (a.overlaps && !a.overlaps(b.bounds)) continue;
            if (b.overlaps && !b.overlaps(a.bounds)) continue;
            // The earlier created collider goes first unless it is no trigger. Candidate 2 (plain)
            // and candidate 5 (trigger) are stored as (5, 2), and Deliver messages the first side
            // first.
            std::size_t first = std::min(order[i], order[j]);
            std::size_t second = std::max(order[i], order[j]);
            if (!candidates[first].isTrigger) std::swap(first, second);
            pairs.emplace_back(first, second);
        }
    }
    // Creation order, so new contacts begin in an order that does not hang on positions.
    std::sort(pairs.begin(), pairs.end(),
              [&](const auto& a, const auto& b)
              { return std::minmax(a.first, a.second) < std::minmax(b.first, b.second); });

    std::vector<Contact> found;
    found.reserve(pairs.size());
    for (const auto& [first, second] : pairs)
        found.push_back({candidates[first].collider, candidates[second].collider});
    return found;
}

void TriggerTracker::Step(const std::vector<Candidate>& candidates)
{
    const std::vector<Contact> now = Overlapping(candidates);
    std::map<PairKey, bool> current; // value: already a contact
    for (const Contact& c : now)
        current.emplace(Key(c.first, c.second), false);

    std::vector<Contact> exits;
    std::vector<Contact> stays;
    // Walking the old list in order keeps the continuing contacts in the order they began; new
    // ones are appended after them.
    for (const Contact& c : contacts)
    {
        auto it = current.find(Key(c.first, c.second));
        if (it == current.end())
        {
            exits.push_back(c);
            continue;
        }
        // Marks the pair as already known, so the loop over `now` takes only unmarked pairs as
        // new.
        it->second = true;
        stays.push_back(c);
    }
    std::vector<Contact> enters;
    for (const Contact& c : now)
        if (!current[Key(c.first, c.second)]) enters.push_back(c);

    // The new contact list is in place before any handler runs, so a destroy from inside
    // a handler (Forget) sees it.
    contacts = stays;
    contacts.insert(contacts.end(), enters.begin(), enters.end());

    // These loops run over local lists, so a handler that leads to Forget can change `contacts`
    // without disturbing them.
    for (const Contact& c : exits)
        Deliver(c, Kind::Exit);
    for (const Contact& c : enters)
        Deliver(c, Kind::Enter);
    for (const Contact& c : stays)
        Deliver(c, Kind::Stay);
}

void TriggerTracker::Forget(Component& collider)
{
    const InstanceSlot slot = collider.Slot();
    std::vector<Contact> ended;
    // The contacts leave the list before any exit is sent. A handler that destroys another
    // collider can then enter Forget again without meeting a list in mid-change or ending the same
    // contact twice.
    std::erase_if(contacts,
                  [&](const Contact& c)
                  {
                      const bool involved = c.first.RawSlot() == slot || c.second.RawSlot() == slot;
                      if (involved) ended.push_back(c);
                      return involved;
                  });
    for (const Contact& c : ended)
        Deliver(c, Kind::Exit);
}

void TriggerTracker::Deliver(const Contact& contact, Kind kind)
{
    // Indexed by Kind, so the names must stay in the order Enter, Stay, Exit.
    static constexpr const char* hooks[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    const char* hook = hooks[static_cast<int>(kind)];
    auto send = [&](Component& to, Component& other)
    {
        MessageSender::Send(to.GetObject(), hook,
                            [&](Component& c)
                            {
                                switch (kind)
                                {
                                case Kind::Enter:
                                    c.OnTriggerEnter(other);
                                    break;
                                case Kind::Stay:
                                    c.OnTriggerStay(other);
                                    break;
                                case Kind::Exit:
                                    c.OnTriggerExit(other);
                                    break;
                                }
                            });
    };
    // Each side is looked up again, since the first side's handlers may destroy either.
    if (Component* first = contact.first.Get())
        if (Component* second = contact.second.Get()) send(*first, *second);
    if (Component* first = contact.first.Get())
        if (Component* second = contact.second.Get()) send(*second, *first);
}

} // namespace engine
