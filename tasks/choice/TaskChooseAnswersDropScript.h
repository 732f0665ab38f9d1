#pragma once

#include "tasks/choice/TaskChooseAnswersScript.h"

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <memory>
#include <string>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class DropScript;
class ItemAnim;

// The drop view of the choose-answers frame: the answers are dealt as tilted labels onto the
// work area a few at a time, and the child drags every correct one onto the drop target (the
// task picture below the work area, or an invisible target in its place). A correct drop flies
// into the target, earns 5 diamonds and brings the next answer onto the table; a wrong one
// shakes the target and slides back. In the easy mode the table starts with the correct
// answers and a freed place takes the next waiting answer; in the normal mode every correct
// drop deals the table afresh, always with a correct answer while one is left.
//
// `answers` holds the answers still in play: in the easy mode those waiting to be dealt, in
// the normal mode every answer not dropped correctly yet. The labels (`answerObjects`, named
// "AnswerText_" + position) live under the work area, the target under the screen's object;
// the dealing and the fly-off are routines of the screen. Sizes in scene units.
class TaskChooseAnswersDropScript final : public TaskChooseAnswersScript
{
public:
    void LoadTextures(std::shared_ptr<engine::Texture> imageTexture,
                      const std::string& itemsBgImagePath) override;
    void CreateAnswersButtons(engine::Object* prefObj, engine::Object& parentArea,
                              const std::vector<std::shared_ptr<engine::Texture>>& textures,
                              const std::vector<std::shared_ptr<engine::Texture>>* bgTextures) override;
    void ClickUpItemEffect(int idx, bool isClickOutsideButton) override {}
    void ClickDownItemEffect(int idx, bool isSelect, bool isLoad) override {}
    bool CheckAllCorrect(bool isLoad) override;
    void LoadResult() override;
    bool AnimHelperT(int targetAnswerIdx) override;
    // Takes the place of the frame's input step: press, drag and drop of one label.
    void Update() override;

    // The drop target under the screen's object from the task picture (none: an empty object
    // of the same trigger at the same place).
    engine::Object* SetupPlaceHolder(std::shared_ptr<engine::Texture> texture);
    // A picture's size (scene units) shrunk, proportions kept, so that its card (a padding
    // round it) stands a margin inside the room at its place: the band between the work area's
    // lower edge `bottom` (world y) and the navigation bar, `band` high, in portrait; the right
    // half between the work area's top and the bar in landscape. Never larger than `size`.
    engine::Vec2 FitCard(engine::Vec2 size, float bottom, float band) const;
    // Deals the answers in play onto the table (stops a deal still running first).
    void StartFillWorkArea();
    engine::Routine FillWorkArea();
    // A random distance from the centre line: a multiple of 50 units from 15 % to 40 % of the
    // screen width, divided by twice the safe-area aspect.
    float GetHorizontalOffset() const;
    // Puts the label whose dealing key (id and text) is `key` on the table at local `lPos`,
    // pulled in to stay on screen; null when no label has that key.
    ItemAnim* SetupAnswer(const std::u16string& key, engine::Vec3 lPos);
    // The remaining labels fly off the screen, 0.6 s after the task is complete.
    engine::Routine TaskDoneAnim();

    engine::Object* imagePlaceholder = nullptr;
    DropScript* placeholderScript = nullptr;
    int correctAnswersLeft = 0;
    bool verticalLayout = true;
    bool easyMode = false;
    float iconScale = 1.0f;
    engine::RoutineHandle fillCo;
    engine::Vec2 dragObjOffset{0.0f};

    // The target's rim (a deep warm brown, well apart from the pale lesson scenes) and the
    // warm fill inside it.
    static constexpr engine::Color plateRim{0.75f, 0.38f, 0.16f, 1.0f};
    static constexpr engine::Color plateFill{1.0f, 0.86f, 0.55f, 1.0f};
    // A worded label's picture stands this many times as high as its word, left of it, or less,
    // down to minPictureToWord, where the card would shrink its word below wordFloor (scene units).
    static constexpr float pictureToWord = 2.0f;
    static constexpr float minPictureToWord = 1.1f;
    static constexpr float wordFloor = 40.0f;
    // A dealt label's tilt is drawn from minTilt to maxTilt (whole degrees about its depth
    // axis); the room a label takes is sized for maxTilt either way.
    static constexpr int minTilt = -6;
    static constexpr float maxTilt = 7.0f;
    // The most a label dealt alone grows over its own size, and the share of its room the
    // target of such a task takes.
    static constexpr float loneGrowth = 2.0f;
    static constexpr float loneRoomShare = 0.85f;
    // The least height (scene units) of a row of the deal: a word of about 30 units, tilted,
    // with half a padding clear. A deal of more labels than such rows fit into the work area's
    // height stands in several columns side by side.
    static constexpr float minDealRow = 70.0f;

    // The rows of one column and the columns of a deal of the task's answers shown at once,
    // and the height (scene units) its rows share down from the work area's top: the work
    // area's, or on a landscape screen for several columns the room down to the bar.
    struct DealGrid
    {
        int rows = 1;
        int columns = 1;
        float height = 0.0f;
    };
    DealGrid Grid() const;

private:
    // The dealing key of an answer: its id in decimal followed by its text.
    static std::u16string KeyOf(const Answer& answer);
    ItemAnim* LabelByKey(const std::u16string& key) const;
    engine::Vec2 TriggerSize(const engine::Object& label) const;
    // The width and height (scene units) a rectangle of `size` takes at the largest tilt.
    static engine::Vec2 Tilted(engine::Vec2 size);
    // The width and height (scene units) a label's drawn card takes at the largest tilt, at scale 1.
    engine::Vec2 TiltedExtent(const engine::Object& label) const;
    // The label's scale on the table: 1, or less so that it stands tilted inside one cell of the
    // deal's grid (a row the work area's height over its rows, as wide as the screen or one
    // column of the labels' side); a label dealt alone grows up to loneGrowth instead.
    float FitScale(const engine::Object& label) const;
    // The same for a drawn card whose tilted extent is `extent`.
    float RowFit(engine::Vec2 extent) const;
    // The screen x (left, right; scene units of the work area) of the side the labels of a deal
    // of several columns stand in: the whole width on a portrait screen, else the part left of
    // the target.
    engine::Vec2 ColumnsSpan() const;
    // The table holds one label at a time (the task shows fewer than two answers at once).
    bool IsLoneDeal() const;
    // How many times the word's height a picture of proportions `aspect` (width over height)
    // stands beside a word of `word` size whose font is `fontSize` (scene units).
    float PictureShare(engine::Vec2 word, float aspect, float fontSize) const;
    void BuildLabel(std::size_t i, const std::shared_ptr<engine::Texture>& texture,
                    engine::Object& parentArea);
    void Drop(ItemAnim& label);
    bool IsCorrectKey(const std::u16string& key) const;
    // A plate `name` of `size` (scene units) centred on the target, owned by it, corners
    // rounded by `roundEdges` (1 = a disc), filled inside its rim: behind a picture target when
    // `ring` is 0, else in front with a ring of `ring` times the fill's size.
    // Null when the quad cannot be built.
    static engine::Object* AddPlate(engine::Object& target, const std::string& name, engine::Vec2 size,
                                    float roundEdges, float ring);
};

} // namespace pelluvia
