#pragma once

#include "app/PelluviaController.h"
#include "tasks/toolkit/AnswerItems.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class AnswerItems;
class IPelText;
class Lesson;
class PelSprite;
class Task;
class ThumbnailPictures;

// One picture card of a lesson's thumbnail row: the first-screen card (task index -1), a task
// card, or the result card (NaviRequests::resultScreenTaskIdx). It shows a picture (the built-in
// thumbnail of the task kind, a downloaded image or the lesson icon), a translated title and a
// status (DoneStatus) set by the row's status rules. Two styles derive from it
// (TaskThumbnailController, TaskThumbnailControllerNew); PelluviaController::IsNewNavi picks
// the new style's layout where the base differs.
//
// Sizes are scene units; the card's objects are its children. Downloaded pictures may arrive
// at any later time and are ignored once the card is gone. Document paths (thumbnailPath)
// must stay inside the data folder, else no picture is asked for (warned). Main thread only.
class TaskThumbnailControllerBase : public PelluviaController
{
public:
    // The sprite collection of the thumbnail cards' pictures.
    static constexpr std::string_view cardCollection = "Icon1Collection";

    enum class DoneStatus
    {
        Locked = 0,
        Open = 1,
        Viewed = 2,
        Done = 3,
    };

    // ---- initialisation: the size, then the common steps, then the task index ----
    // A built-in picture comes from `pictures`, the row's, so the cards of one kind share it.
    void Initialize(engine::Vec2 cardDimensions, Task* cardTask, bool isAnswerItems, int cardTaskIdx,
                    ThumbnailPictures& pictures);
    void InitializeAsResult(engine::Vec2 cardDimensions, bool isAnswerItems, int cardTaskIdx,
                            ThumbnailPictures& pictures);
    void InitializeAsFirstScreen(engine::Vec2 cardDimensions, bool isAnswerItems, int cardTaskIdx,
                                 ThumbnailPictures& pictures);

    // ---- slots of the two styles (nothing here; GetStatus answers Locked) ----
    // Once, after the initialisation: isVisible true for task cards.
    virtual void SetItem(engine::Vec2 sizeImg, bool isVisible) {}
    // Shows or hides the status decoration.
    virtual void SetActiveObjs(bool value) {}
    // Finds or builds the style's own objects; first step of the initialisation.
    virtual void SetExtenObjs() {}
    virtual void SetColorEffect(const engine::Color& color) {}
    // The feedback of a tap on a locked card.
    virtual void LockEffect() {}
    virtual void SetDarkenedEffect(bool enable) {}
    // Marks the card of the current task.
    virtual void EffectOnCurrentSelect(bool enable) {}
    virtual void SetStatus(int doneStatus) {}
    virtual DoneStatus GetStatus() const { return DoneStatus::Locked; }

    // ---- the picture, title and answer stars ----
    // Builds or rebuilds the picture quad "Icon" (nothing once the card is being destroyed).
    void CreateThumbnailIcon(std::shared_ptr<engine::Texture> texture, bool isRounded);
    void SetGrayScale(bool value);
    void SetTitleGray(bool value);
    // Scales the card by 1 + value (value clamped to 0..1) and lifts it by value card heights
    // above its resting y (recorded on the first call).
    void ZoomOnSelect(float value);
    void RefreshAnwrItemsSelected(bool isDone);
    void SetAnswerCorrect(int correctAnswerCount);
    AnswerItems* GetAnswerItems() const { return answerItems.Get(); }

    // The app's own picture at a thumbnail resource path (Storage::GetThumbnailResourcePath),
    // which the art generator keeps under "Textures/"; null when the app has none.
    static std::shared_ptr<engine::Texture> LoadBuiltInPicture(std::string_view thumbnailResourcePath);

    // The status of every card of a row from the lesson result: card 0 the first screen,
    // cards 1..n the thumbnail tasks in order, the last card the result screen.
    static void
    RefreshAllThumbnailsStatus(const std::vector<TaskThumbnailControllerBase*>& thumbnailsControllers);

    bool IsResultThumbnail() const { return isResultThumbnail; }
    bool IsFirstScreenThumbnail() const { return isFirstScreenThumbnail; }
    Task* CardTask() const { return task; }
    int TaskIdx() const { return taskIdx; }
    engine::Vec2 Dimensions() const { return dimensions; }
    engine::Object* IconObject() const { return iconTrf.Get(); }
    IPelText* TitleText() const { return titleTextMesh; }
    const std::string& TitleString() const { return text; }
    engine::Object* BackGround() const { return backGrdSpr.Get(); }

protected:
    // The lesson of the current lesson scene (null without one).
    static std::shared_ptr<Lesson> SceneLesson();
    void DoInitialize(bool isAnswerItems, ThumbnailPictures& pictures);
    void SetTitle(bool withShadeStrip);
    // White over a picture or the title's shade strip, dark straight on the new style's light
    // card backgrounds.
    engine::Color TitleColour() const;
    void CreateThumbnailAnswerItem();
    // The grey border of a greyed card (new style); turning grey off gives the border back the
    // colour it shows otherwise.
    virtual void SetBorderGray(bool value) {}
    // Requests the document picture at path when it stays inside the data folder.
    void RequestPicture(const std::string& path, bool isRounded);

    bool isResultThumbnail = false;
    bool isFirstScreenThumbnail = false;
    engine::Vec2 dimensions{0.0f};
    engine::Vec2 iconDimensions{0.0f};
    engine::Handle<engine::Object> iconTrf;
    IPelText* titleTextMesh = nullptr;
    engine::Handle<engine::Object> titleStrip;
    bool isTitleOnLightCard = false;
    Task* task = nullptr;
    std::shared_ptr<Lesson> _lesson;
    engine::Handle<AnswerItems> answerItems;
    std::string text;
    int taskIdx = 0;
    engine::Handle<engine::Object> backGrdSpr;
    float shiftY = 0.0f;
    float defPosY = -77777.0f;
    int itemSelectedCount = 0;
    int itemSelectedCountPrev = -1;
    int currentStatus = 0;
};

} // namespace pelluvia
