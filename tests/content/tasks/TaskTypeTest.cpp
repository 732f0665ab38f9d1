#include "tests/content/tasks/TaskTestSupport.h"

#include "content/tasks/TaskType.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

namespace pelluvia::test
{
namespace
{

using TaskTypeTest = TaskTest;

std::set<std::string> TypesWith(TaskType::Trait trait)
{
    std::set<std::string> found;
    for (const TaskType& row : TaskType::All())
        if (row.Has(trait)) found.emplace(row.type);
    return found;
}

// The per-type lists that the model code kept before the task table; the traits must say the same.
struct TraitCase
{
    TaskType::Trait trait;
    std::set<std::string> types;
};

const TraitCase oldLists[] = {
    {TaskType::FirstLetterHint, {"find_words", "crossword"}},
    {TaskType::NoHelpHand, {"input_text", "colorize_image", "video", "slideshow"}},
    // Also every type whose name holds "memorize".
    {TaskType::HidesAnswerItems,
     {"slideshow", "unjumble", "fill_blanks", "first_letter", "match", "find_words", "classify", "crossword",
      "memorize_key_verse"}},
    {TaskType::CantRead, {"animated_story", "colorize_image", "slideshow"}},
};

TEST_F(TaskTypeTest, TraitsEqualTheOldTypeLists)
{
    for (const TraitCase& entry : oldLists)
    {
        SCOPED_TRACE(static_cast<unsigned>(entry.trait));
        EXPECT_EQ(TypesWith(entry.trait), entry.types);
    }
    for (const TaskType& row : TaskType::All())
    {
        if (std::string_view(row.type).find("memorize") != std::string_view::npos)
        {
            EXPECT_TRUE(row.Has(TaskType::HidesAnswerItems)) << row.type;
        }
    }

    // The old list named type and view joined as the task reports them.
    std::set<std::string> typeViews;
    for (const TaskType& row : TaskType::All())
        if (row.Has(TaskType::HidesAnswerItemsInView))
            typeViews.insert(std::string(row.type) + "_" + std::string(row.view));
    EXPECT_EQ(typeViews, (std::set<std::string>{"animated_story_AnimStory", "choose_answers_toggle"}));
}

TEST_F(TaskTypeTest, RowsAreFoundByTypeString)
{
    for (const TaskType& row : TaskType::All())
    {
        SCOPED_TRACE(std::string(row.type));
        EXPECT_EQ(TaskType::Find(row.type), &row);
    }
    EXPECT_EQ(TaskType::Find("no_such_type"), nullptr);
    EXPECT_EQ(TaskType::Find("unjumble_letters"), nullptr);
    EXPECT_FALSE(TaskType::Has("no_such_type", TaskType::CantRead));
    EXPECT_TRUE(TaskType::Has("slideshow", TaskType::CantRead));
}

// The type string finds the row's model class, and a fresh model shows the row's thumbnail.
TEST_F(TaskTypeTest, EachRowsTypeMakesItsModelWithItsThumbnail)
{
    for (const TaskType& row : TaskType::All())
    {
        SCOPED_TRACE(std::string(row.type));
        const std::optional<std::string> className = Task::GetTypeFromString(row.type);
        if (row.model.empty())
        {
            EXPECT_EQ(className, std::nullopt);
            continue;
        }
        EXPECT_EQ(className, "Pelluvia.Models.Tasks." + std::string(row.model));
        const std::unique_ptr<Task> model = Task::CreateForType(row.type);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->ThumbnailAlias(), row.thumbnail);
    }
}

} // namespace
} // namespace pelluvia::test
