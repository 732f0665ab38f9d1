/*
 * Holds the task table as a constexpr array expanded from TaskTable.inc and looks rows up by type
 * string with a binary search. The trait query goes through the same search.
 */
#include "content/tasks/TaskType.h"

#include <algorithm>
#include <iterator>

namespace pelluvia
{
namespace
{

using enum TaskType::Trait;

// The model column names a class; "NoModel" stands for none.
constexpr std::string_view ModelName(std::string_view name)
{
    return name == "NoModel" ? std::string_view() : name;
}

constexpr TaskType rows[] = {
#define PEL_TASK_ROW(type, view, Model, Behaviour, Result, screen, thumbnail, traits)                        \
    TaskType{type, view, ModelName(#Model), screen, thumbnail, static_cast<unsigned>(traits)},
#include "content/tasks/TaskTable.inc"
};

// Find's binary search depends on this order. Equal neighbours pass the check, and Find then
// returns the first of them.
static_assert(std::is_sorted(std::begin(rows), std::end(rows),
                             [](const TaskType& a, const TaskType& b) { return a.type < b.type; }),
              "the task table is sorted by type string");

} // namespace

std::span<const TaskType> TaskType::All()
{
    return rows;
}

const TaskType* TaskType::Find(std::string_view type)
{
    const auto found =
        std::lower_bound(std::begin(rows), std::end(rows), type,
                         [](const TaskType& row, std::string_view key) { return row.type < key; });
    // lower_bound gives the first row not below the key, which can be the end or a later type, so
    // both are ruled out here.
    return found != std::end(rows) && found->type == type ? &*found : nullptr;
}

bool TaskType::Has(std::string_view type, Trait trait)
{
    const TaskType* row = Find(type);
    return row && row->Has(trait);
}

} // namespace pelluvia
