/*
 * Checks that the task kinds have built-in thumbnail pictures and that the cards of a row show and
 * share them. The first test gathers the picture names from the task table and from models put
 * through their views, then loads a picture for each name. The other tests build a whole row of
 * cards and read the texture from each card's icon material or the colour from its title. Building
 * a row changes the global style flag and refreshes the colour theme, so the row built last
 * decides both.
 */
#include "player/TaskThumbnailControllerBase.h"
#include "player/ThumbnailRow.h"

#include "app/ColorUtils.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TaskColorizeImage.h"
#include "content/tasks/TaskFillBlanks.h"
#include "content/tasks/TaskFindWords.h"
#include "content/tasks/TaskInputText.h"
#include "content/tasks/TaskMemorizeKeyVerse.h"
#include "content/tasks/TaskType.h"
#include "content/tasks/TaskUnjumble.h"
#include "storage/Storage.h"
#include "tests/player/PlayerNaviFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelItemBase.h"

#include "engine/core/Object.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Every alias a model sets to each value of its view field, from the first to the last value.
template <typename Model, typename View>
void AddViewAliases(std::set<std::string>& aliases, View Model::*field, View last)
{
    Model model;
    // Walks the integers from 0 to the last value, so the view values must start at 0 and have no
    // gaps. For a bool field with last set to true this gives exactly false and true.
    for (int v = 0; v <= static_cast<int>(last); ++v)
    {
        model.*field = static_cast<View>(v);
        aliases.insert(model.ThumbnailAlias());
    }
}

// The aliases of the task table's rows (a fresh model's) and of every view the models know.
std::set<std::string> EveryThumbnailAlias()
{
    // Many rows and views can share a name; the set keeps one of each, so no picture is loaded
    // twice by the test.
    std::set<std::string> aliases;
    for (const TaskType& row : TaskType::All())
    {
        if (!row.thumbnail.empty()) aliases.emplace(row.thumbnail);
        // A type for which no model can be made adds just the name in its table row. For the
        // others the model's own name is added as well, since it may differ from the row's.
        if (const std::unique_ptr<Task> model = Task::CreateForType(row.type))
            aliases.insert(model->ThumbnailAlias());
    }
    // The last argument is the end of each walk. A view added behind it is not tested until the
    // value here is moved on.
    AddViewAliases(aliases, &TaskChooseAnswers::view, TaskChooseAnswers::View::Video);
    AddViewAliases(aliases, &TaskUnjumble::unjumble, TaskUnjumble::UnjumbleView::Codelock);
    AddViewAliases(aliases, &TaskMemorizeKeyVerse::view, TaskMemorizeKeyVerse::View::Phrase);
    AddViewAliases(aliases, &TaskAnimatedStory::view, TaskAnimatedStory::View::TvkDonateScene);
    AddViewAliases(aliases, &TaskColorizeImage::view, TaskColorizeImage::View::ByDots);
    AddViewAliases(aliases, &TaskFindWords::view, TaskFindWords::View::Chat);
    AddViewAliases(aliases, &TaskFillBlanks::textReader, true);
    // This view is a string and not an enum, so it cannot be walked by number and its chat variant
    // is added by hand.
    TaskInputText input;
    input.viewStr = "chat";
    aliases.insert(input.ThumbnailAlias());
    return aliases;
}

class ThumbnailPicturesTest : public PlayerNaviTest
{
protected:
    // Sets the style flag and refreshes the theme before the first card is made, because both are
    // global and cards are built under them. The returned pointers belong to the objects in the
    // world and must not be used once the row's parent is destroyed.
    std::vector<TaskThumbnailControllerBase*> Row(bool newStyle)
    {
        PelluviaController::IsNewNavi = newStyle;
        ColorUtils::UpdateColorTheme();
        engine::Object& parent = driver.world.CreateObject("Row", PelluviaController::oObjects.Get());
        std::vector<TaskThumbnailControllerBase*> cards;
        for (PelItemBase* item : ThumbnailRow::CreateThumbnailsObjs("widgetThumb", &parent, 30.0f, 20.0f,
                                                                    0.0f, 36.0f, false, newStyle))
            cards.push_back(item->GetObject().GetComponent<TaskThumbnailControllerBase>());
        return cards;
    }

    // Gives null as soon as one link is missing: the icon, its renderer, the material or the
    // texture. The pointer does not own the texture, so it is good just as long as the material
    // keeps it.
    static const engine::Texture* PictureOf(const TaskThumbnailControllerBase& card)
    {
        const engine::Object* icon = card.IconObject();
        const auto* renderer = icon ? icon->GetComponent<engine::MeshRenderer>() : nullptr;
        return renderer && renderer->material ? renderer->material->mainTexture.get() : nullptr;
    }
};

TEST_F(ThumbnailPicturesTest, EveryAliasOfTheTaskTableHasItsPicture)
{
    std::set<std::string> aliases = EveryThumbnailAlias();
    // Guards the loop below, which would pass without checking anything if the set came back
    // empty.
    ASSERT_TRUE(aliases.contains("tn_task"));
    for (const std::string& alias : aliases)
    {
        SCOPED_TRACE(alias);
        const auto picture = TaskThumbnailControllerBase::LoadBuiltInPicture(
            Storage::GetThumbnailResourcePath(alias, false, false));
        ASSERT_NE(picture, nullptr);
        // A texture of 1 x 1 would get past the null check, so both sides must be larger than one
        // pixel.
        EXPECT_GT(picture->Width(), 1);
        EXPECT_GT(picture->Height(), 1);
    }
    EXPECT_NE(
        TaskThumbnailControllerBase::LoadBuiltInPicture(Storage::GetThumbnailResourcePath("", true, false)),
        nullptr)
        << "the result card's picture";
    // Shows that an unknown name gives null and not some general picture. Without this the null
    // checks in the loop above would prove little.
    EXPECT_EQ(TaskThumbnailControllerBase::LoadBuiltInPicture(
                  Storage::GetThumbnailResourcePath("tn_no_such_kind", false, false)),
              nullptr);
}

// Cards 1..5 of lesson 12: the choose-answers task (its own picture tn1.png, which is not in the
// data folder), the crossword, first letter, story and slideshow tasks (no picture of their own).
TEST_F(ThumbnailPicturesTest, ATaskWithoutItsOwnPictureShowsTheBuiltInOne)
{
    for (bool newStyle : {false, true})
    {
        SCOPED_TRACE(newStyle ? "new style" : "old style");
        const auto cards = Row(newStyle);
        ASSERT_EQ(cards.size(), 7u);
        // Card 1 asks for its own picture first, so the textures are read after some time has
        // passed and it has fallen back to the built-in one.
        Run(0.2);
        // Card 0 is left out because it stands for the lesson's first screen and not for a task.
        const std::pair<std::size_t, const char*> expected[] = {
            {1, "Textures/Thumbnails/tn_chooseanswers_basic"}, {2, "Textures/Thumbnails/tn_crossword"},
            {3, "Textures/Thumbnails/tn_unjumble_pic"},        {4, "Textures/Thumbnails/tn_anim_story"},
            {5, "Textures/Thumbnails/tn_slideshow"},           {6, "Textures/Thumbnails/tn_result"},
        };
        for (const auto& [k, name] : expected)
        {
            SCOPED_TRACE(k);
            const engine::Texture* picture = PictureOf(*cards[k]);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->name, name);
        }
    }
}

// A long lesson shows a few task kinds many times over: a row decodes each built-in picture
// once, every card of a kind shows that one picture, and the picture goes with the row.
TEST_F(ThumbnailPicturesTest, CardsOfOneKindShareOnePictureThatGoesWithTheirRow)
{
    // Two more crossword tasks after the lesson's own (the card of task 1).
    const Task& crossword = *lesson->GetTaskByIndex(1);
    for (int id : {901, 902})
    {
        std::unique_ptr<Task> more = Task::CreateForType(crossword.type);
        ASSERT_NE(more, nullptr);
        more->taskId = id;
        // The points and the two flags are copied so that the new tasks qualify for a card as the
        // lesson's own crossword does; HasStar below confirms it before the row is built.
        more->points = crossword.points;
        more->isVisible = crossword.isVisible;
        more->isHasThumbnail = crossword.isHasThumbnail;
        ASSERT_TRUE(more->HasStar());
        // The list holds pointers to the tasks, so the crossword reference stays good even if the
        // list has to grow.
        lesson->tasks->push_back(std::move(more));
    }
    const std::string crosswordPicture = "Textures/Thumbnails/tn_crossword";
    for (bool newStyle : {false, true})
    {
        SCOPED_TRACE(newStyle ? "new style" : "old style");
        const auto cards = Row(newStyle);
        // Seven cards of the lesson plus the two added tasks. The result card moves from index 6
        // to index 8.
        ASSERT_EQ(cards.size(), 9u);
        // Maps a picture's name to the distinct textures seen under it. The pointers serve to tell
        // textures apart and keep none of them alive.
        std::map<std::string, std::set<const engine::Texture*>> shown;
        std::vector<std::size_t> crosswordCards;
        // A weak pointer can tell later whether the texture is gone without being the reason that
        // it stays.
        std::weak_ptr<engine::Texture> held;
        for (std::size_t k = 0; k < cards.size(); ++k)
        {
            const engine::Object* icon = cards[k]->IconObject();
            const auto* renderer = icon ? icon->GetComponent<engine::MeshRenderer>() : nullptr;
            // No frame runs between building the row and this read, so the built-in crossword
            // pictures must be in place at once. Cards that have no picture at this point are
            // passed over.
            if (!renderer || !renderer->material || !renderer->material->mainTexture) continue;
            // Bound by reference, so that the loop adds no owner of its own to the texture.
            const std::shared_ptr<engine::Texture>& picture = renderer->material->mainTexture;
            shown[picture->name].insert(picture.get());
            if (picture->name != crosswordPicture) continue;
            crosswordCards.push_back(k);
            held = picture;
        }
        // Task 1 is card 2, because card 0 is the first screen. The added tasks follow the
        // lesson's five cards at 6 and 7, in front of the result card.
        EXPECT_EQ(crosswordCards, (std::vector<std::size_t>{2, 6, 7}));
        for (const auto& [name, pictures] : shown)
            EXPECT_EQ(pictures.size(), 1u) << name << " is decoded once for the row";

        // Destroying the parent takes the whole row with it, and the step gives the destruction
        // its frame. After this the pointers in cards must not be used.
        driver.world.Destroy(*cards.front()->GetObject().Parent());
        driver.Steps(1, frame);
        // Any cache that kept an owning pointer to the texture beyond the life of the row would
        // make this fail.
        EXPECT_TRUE(held.expired()) << "the row's pictures go with it";
    }
}

TEST_F(ThumbnailPicturesTest, NewTitlesAreDarkOnTheLightCardAndWhiteOnTheShadeStrip)
{
    // Both colours are copied before the first row refreshes the theme, so the old and the new row
    // are compared with the same two values.
    const engine::Color dark = ColorUtils::pelluviaColors.at(PelluviaColors::TextDefault);
    const engine::Color white = ColorUtils::pelluviaColors.at(PelluviaColors::TextInverse);
    const auto cards = Row(true);
    ASSERT_EQ(cards.size(), 7u);
    // Card 1's task asks for its own picture, so its title lies on the shade strip.
    for (std::size_t k = 0; k < cards.size(); ++k)
    {
        SCOPED_TRACE(k);
        const engine::Color expected = k == 1 ? white : dark;
        EXPECT_EQ(cards[k]->TitleText()->Color(), expected);
        // Greying a card works on its picture and border; the title has to keep its colour when
        // the effect goes on and when it comes off.
        cards[k]->SetGrayScale(true);
        EXPECT_EQ(cards[k]->TitleText()->Color(), expected) << "greyed";
        cards[k]->SetGrayScale(false);
        EXPECT_EQ(cards[k]->TitleText()->Color(), expected);
    }
    for (TaskThumbnailControllerBase* card : Row(false))
        EXPECT_EQ(card->TitleText()->Color(), white) << "the old cards are darker than their titles";
}

} // namespace
} // namespace pelluvia::test
