#pragma once

#include "tasks/choice/TaskChooseAnswersScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <functional>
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

class BestResult;
class ItemAnim;

// The image pairs view of the choose-answers frame: a timed memory game. The frame puts each
// answer on two cards; the cards show their faces for `prepareTime` seconds, turn face down,
// and the child turns two at a time, keeping a pair open. A clock of `playTime` seconds runs
// down; finding every pair scores the whole seconds left times the run of pairs found in a
// row before the last (text mode: times 1), counted up on the round counter above the work
// area and compared with the task's best result. When the clock runs out the unmatched cards
// turn up and the game ends with no score: the task stays not done.
//
// A card faces the child at local rotation 0 about y and shows its back ("CardBack", a child
// at local z 1) at 180. Times in seconds of scaled frame time; the clock stops with the pause.
class TaskChooseAnswersImagePairsScript final : public TaskChooseAnswersScript
{
public:
    void SaveResult() override;
    void SetOnStart() override;
    void SetAreas(std::vector<Task::Area>& areasData, engine::BoxCollider* bkgCollider) override;
    void CreateAnswersButtons(engine::Object* prefObj, engine::Object& parentArea,
                              const std::vector<std::shared_ptr<engine::Texture>>& textures,
                              const std::vector<std::shared_ptr<engine::Texture>>* bgTextures) override;
    engine::Object* GetAreaPrefabs() override;
    void SetAreasGridProperty(engine::Vec2& areaPadding, engine::Vec2& areaSpacing,
                              engine::Color& areasColor) override;
    void SetItemsToAreas(engine::Object* prefObj,
                         const std::vector<std::shared_ptr<engine::Texture>>& textures,
                         const std::vector<engine::Color>& areasColors, const std::vector<std::string>& texts,
                         bool isBgTextures) override;
    void ClickUpItemEffect(int idx, bool isClickOutsideButton) override;
    void ClickDownItemEffect(int idx, bool isSelect, bool isLoad) override {}
    bool CheckAllCorrect(bool isLoad) override;
    void LoadResult() override;
    bool AnimHelperT(int targetAnswerIdx) override;
    // Memorising, the clock and the time-out; the frame's input step runs only while the clock
    // runs.
    void Update() override;

    // Turns the card face up (rotation 0) or down (180) in 0.3 s, tilted a little unless
    // `carefully`; the callback runs when the turn ends.
    void FlipCard(ItemAnim& item, bool faceup, bool carefully, std::function<void()> callback = {});
    // Turns the cards one every 0.02 s in a random order: face up only those not open for
    // good, face down all of them.
    engine::Routine FlipCardsIE(bool faceup);
    // Counts the reward on the widget, gives it to the language's diamonds and then calls back.
    engine::Routine FinalScoreCount(int startScore, int finishScore, float duration,
                                    std::function<void()> callback);
    // Shows the best result (the stored one, else this reward) and returns it.
    int ShowBestResult();
    // The seconds of play from the level, the number of cards, the server's scale and the
    // text mode.
    float PlayTimeFor(int cardCount) const;

    ItemAnim* firstSelection = nullptr;
    ItemAnim* secondSelection = nullptr;
    BestResult* bestResult = nullptr;
    int multiplier = 0;
    int reward = 0;
    bool textMode = true;
    engine::RoutineHandle flipCardsCo;
    float prepareTime = 5.0f;
    float playTime = 30.0f;
    bool userCanPlay = false;
    bool userWin = false;
    float timeScaler = 1.0f;
    // Set once the counter had to leave its place above the work area.
    bool counterMoved = false;
    // The hourglass right of the counter and the rounded plate behind both while the time runs
    // (owned by the counter), or empty.
    engine::Handle<engine::Object> timerIcon;
    engine::Handle<engine::Object> timerPlate;
    // The hourglass's side (scene units) and the plate's colour.
    static constexpr float timerIconSize = 56.0f;
    static constexpr engine::Color timerPlateColor{1.0f, 1.0f, 1.0f, 0.85f};
    // The grid's margin from the window's sides, in padding units.
    static constexpr float sideMargin = 2.0f;
    // The board's margin round the cards, in padding units.
    static constexpr float boardMargin = 1.5f;
    // The largest and smallest word on a card, in scene units; a word shrinks to fit its card.
    static constexpr float captionMaxSize = 60.0f;
    static constexpr float captionMinSize = 10.0f;
    // A card's picture and word keep this share of the card's shorter side clear of each of its
    // edges.
    static constexpr float cardInset = 0.1f;

private:
    void StartFlipCards(bool faceup);
    void Compare(int idx);
    void ShowClock();
    // The hourglass and its plate under the counter `widget`.
    void AddTimerBadge(engine::Object& widget);
    // Shows the hourglass beside the counter on its plate while the counter counts time down,
    // sized to the counter's text as it stands, and hides both otherwise.
    void PlaceTimerBadge();
    // The counter stands just above the work area; where that puts it over the bubble's texts (a
    // work area right under the bubble, or a long list of chosen answers), it leaves that place
    // for the rest of the game: for the gap between those texts and the cards when it is high
    // enough, else beside the cards' upper right corner (its left edge two paddings from them
    // however wide its text grows) when the screen is wide enough, else under the cards.
    void KeepCounterClearOfTheTitle();
    // A pale rounded board under the grid, a margin round the cards, so the game reads as one
    // board on the scene.
    void AddBoard(engine::Object& parentArea);
    // Each card's picture (textures by answer) whole and in its own proportions inside the
    // card's inset, in place of the picture cut to the card's shape.
    void FitPictures(const std::vector<std::shared_ptr<engine::Texture>>& textures);
    // Everything on the card but its back.
    static void ShowFace(engine::Object& card, bool shown);
    // `text` with the digits of the app's language (Arabic-Indic digits in Arabic), as the
    // lesson's own texts show them.
    static std::string LocalDigits(std::string_view text);
    // "m:ss" of the whole seconds, in the language's digits.
    static std::string ClockText(float seconds);
    std::string BestResultText(int value) const;
};

} // namespace pelluvia
