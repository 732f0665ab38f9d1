#pragma once

#include <span>
#include <string_view>

namespace pelluvia
{

// One row of the task table (TaskTable.inc) as content/tasks sees it: the type string and what
// the models need to know of the type without asking its subclass. Rows live for the program.
class TaskType final
{
public:
    // The per-type rules of the common model code, as bit flags.
    enum Trait : unsigned
    {
        NoTraits = 0,
        // The hints panel offers the first-letter hint.
        FirstLetterHint = 1u << 0,
        // The hints panel offers no help hand.
        NoHelpHand = 1u << 1,
        // The answer stars are never shown as items.
        HidesAnswerItems = 1u << 2,
        // As HidesAnswerItems, but only in the row's view.
        HidesAnswerItemsInView = 1u << 3,
        // Listed as a task the child can do without reading, whatever the server says.
        CantRead = 1u << 4,
    };

    std::string_view type;
    std::string_view view;
    // The model's class name after "Pelluvia.Models.Tasks." ("TaskCrossword"); "" when the
    // type has no model.
    std::string_view model;
    std::string_view screen;
    std::string_view thumbnail;
    unsigned traits = NoTraits;

    bool Has(Trait trait) const { return (traits & trait) != 0; }

    // Every row, sorted by type string.
    static std::span<const TaskType> All();
    // The row of a type string; nullptr for a type without one.
    static const TaskType* Find(std::string_view type);
    // Whether a type has the trait; false for a type without a row.
    static bool Has(std::string_view type, Trait trait);
};

} // namespace pelluvia
