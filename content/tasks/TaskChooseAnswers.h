#pragma once

#include "content/tasks/Answer.h"
#include "content/tasks/TaskWithResult.h"

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{

// The model of "choose_answers" tasks: a question with answers shown in one of seventeen
// views, with single or multiple choice rules. The music, story and video system scenes are
// choose-answers tasks too; the lesson reader appends the answers of later scene tasks of the
// same scene to the first one (SetMusicSceneDataset).
class TaskChooseAnswers final : public TaskWithResult
{
public:
    enum class Choice
    {
        Single = 0,
        Multiple = 1,
    };
    enum class ItemType
    {
        Circle = 0,
        Rect = 1,
        Square = 2,
    };
    enum class View
    {
        Default = 0,
        AudioStory = 1,
        Bubble = 2,
        Chat = 3,
        Carousel = 4,
        Drop = 5,
        Images = 6,
        ImagePairs = 7,
        Music = 8,
        Opposites = 9,
        PositionedButtons = 10,
        Shop = 11,
        Snake = 12,
        Sort = 13,
        Toggle = 14,
        UserInfo = 15,
        Video = 16,
    };
    struct MusicAddonData
    {
        std::u16string author;
        std::u16string title;
        std::string imagePath;
        std::string audioPath;
        std::string videoPath;
    };
    struct ToggleControlData
    {
        std::vector<std::u16string> texts;
        std::vector<engine::Color> colors;
    };

    std::string ThumbnailAlias() const override;
    bool UpdateFromJson(const engine::Json& node) override;

    // Ids of the correct answers in answer order; nullopt when none is correct.
    std::optional<std::vector<int>> GetCorrectAnswerIds() const;
    // Position (not id) of the first preferred answer; -1 when none.
    int GetPreferredAnswerId() const;
    // Whether the answer at that position applies to the current language ("gb" counts as
    // "en"); the shop tag "allButThisLg" reverses the language tags.
    bool IsAnswRelevantByLang(int answIdx) const;
    const std::vector<MusicAddonData>& MusicSceneDataset() const { return musicAddonDataset; }
    // Appends one answer per entry (the grouped scenes of a system lesson); empty does nothing.
    void SetMusicSceneDataset(const std::vector<MusicAddonData>& dataset);
    // The choice rules: answType, answer stars and the answers needed.
    void SetAnswType();
    // Whether the view is won by choosing the answers marked correct (the views of plates,
    // pictures, clouds, opposites and placed buttons), not by sorting, pairing, dropping or
    // switching them.
    bool IsChoosingView() const;

    std::u16string text;
    std::u16string bubbleText;
    float itemOverlaps = 0.0f;
    std::string bubblePosition;
    std::u16string textBefore;
    std::u16string textAfter;
    std::vector<Answer> answers;
    bool shuffleAnswers = false;
    Choice choice = Choice::Single;
    int minCorrectAnswers = 0;
    int maxCorrectAnswers = 0;
    int answersToShow = 2;
    // The drop screen is easy while the difficulty level is at most this; -1 never.
    int easyModeLevelUpTo = -1;
    View view = View::Default;
    int imageMode = 0;
    ItemType itemType = ItemType::Circle;
    bool isFillShape = false;
    bool isCarousel3d = false;
    bool isAnswersInTitle = true;
    bool keepAnswersOnDone = false;
    bool sharedAnswersBackground = true;
    float c3dHeight = 0.0f;
    int c3dposYPc = 0;
    int c3dRadiuseH = 0;
    int c3dRadiuseV = 0;
    bool allAnswersCorrect = false;
    // The screens load no answer pictures. The document has no key for it: off unless set.
    bool onlyTextInAnswers = false;
    // The item the idle hand points at when no answer is preferred; -1 none. The document has no
    // key for it.
    int handAnswerTarget = -1;
    // The view came from "additional_data".
    bool isAdditionalView = false;
    bool checkMarkDisable = false;
    bool isCustomized = false;
    ToggleControlData toggleControlData;
    bool allowSharingAndSaving = false;
    int rowNum = 0;
    int colNum = 0;
    std::u16string alphabet;
    std::vector<MusicAddonData> musicAddonDataset;

private:
    void ReadViewName(const engine::Json& data);
};

} // namespace pelluvia
