#pragma once

#include "tasks/letters/LetterTaskScreen.h"

#include "engine/core/RoutineHandle.h"

#include <string>
#include <utility>
#include <vector>

namespace engine
{
class BoxCollider;
class Object;
} // namespace engine

namespace pelluvia
{

class HandHelper;
class TaskUnjumble;
class WordScript;

// The words view of an unjumble task: a verse cut into word tiles in shuffled order, which the
// child drags until they read the verse. Words in braces stay fixed (shown turned from the
// start), a reference in angle brackets is one fixed tile, and a word moves only within the
// stretch between two fixed words. While a tile is held the others re-flow around it and a grey
// placeholder marks its slot. When the verse reads right every tile turns over. The stored
// result is the arrangement as text, fixed words in braces. When the hand hint points at the
// same first wrong word a fourth and a fifth time in a row, the tiles are built anew, in their
// order, in a reshaped area. Sizes are scene units.
class TaskUnjumbleWordsScript final : public LetterTaskScreen
{
public:
    // The answer text: a brace glued to the preceding word separates it, then the braces go.
    static std::u16string PreProcessVerse(std::u16string_view verse);
    // The words in order, fixed ones with a leading "^" (a reference as one tile, spaces kept);
    // with `random` every stretch of movable words is shuffled within itself.
    static std::vector<std::u16string> PreProcessWords(std::u16string_view verse, bool random);

    void Update() override;
    bool AnimHelper() override;
    void OnInterruptHelper() override;
    void DoEffectsOnDoneTask(bool isResultLoading) override;
    void SaveResult() override;

    // Joins the tiles in display order and compares with the verse; reports the answer.
    bool CheckAllCorrect(bool isLoad);
    // The tile texts in display order.
    std::vector<std::u16string> Shown() const;
    // The tile shown at display position i.
    engine::Object* TileAt(std::size_t i) const;

    TaskUnjumble* task = nullptr;
    std::u16string sText;
    std::u16string verseText;
    std::vector<std::u16string> wordsDef;
    std::vector<std::u16string> words;
    std::vector<engine::Object*> wordObjs;
    std::vector<int> iListWord;
    engine::Object* dragObj = nullptr;
    engine::Object* tmpUObj = nullptr;
    float currentDefScale = 1.0f;
    // The share the rows were shrunk by to keep clear of the area's sides (1: not shrunk).
    float rowsShrink = 1.0f;
    int wordCorrectCount = 0;
    bool fixReinit = false;
    bool improvingUX_moveYellow = true;
    bool improvingUX_moveUpSel = true;

protected:
    void CreateScreen() override;

private:
    // Builds (or builds anew) the tiles in the area, restoring the stored arrangement, and sets
    // the task.
    void CreateUnjamble(engine::Object& area);
    // Saves the arrangement, reshapes the work area (wider and lower the first time, narrower and
    // higher the second) and builds the tiles anew in it: a new flow of the rows may show the
    // child the word the hand keeps pointing at.
    void RebuildInReshapedArea();
    // The hand presses at `from` (scene units), drags to `to`, lets go and rests at `after`;
    // the tiles do not re-flow while it carries one.
    void ShowHandMove(HandHelper& hand, engine::Vec3 from, engine::Vec3 to, engine::Vec3 after);
    void LoadResult();
    // Lays the tiles out in rows centred in the work area and gives each its slot
    // (ItemAnim::startPosition). The tiles jump to their slots, or glide there in 0.2 s with
    // `glide`; a held tile stays under the pointer. While a movable tile is held the rows keep
    // their top edge (heldRowsTop) instead of being centred again.
    void Layout(bool firstTime, bool glide = false);
    void Press();
    void Hold();
    void Release();
    // Lifts the tile's sprites while it is held (and lowers them with `up` false).
    void MoveWordSprite(engine::Object& tile, bool up);
    // Finds the held tile's neighbours with two pairs of sideways rays (from its centre and from a
    // point ahead of it in the drag direction, -1, 0 or +1) and reorders when they changed.
    void ProcessCollision(WordScript& held, int direction);
    // Moves the held word between the words `leftWord` and `rightWord` (-1: none) of the order.
    void ReinitWords(int heldWord, int leftWord, int rightWord);
    // The word indices (left, right) of the nearest slots beside `from` along x; -1 for none and
    // for a slot of another stretch than `stretch`. The rays pass fixed words, so a slot at the
    // end of a stretch finds the next stretch's tile on that side; dropping it places the held
    // tile beside its own stretch's neighbour.
    std::pair<int, int> Neighbours(engine::Vec3 from, int stretch) const;
    void CheckCorrectWords();
    engine::Routine EffectWordRotate();

    engine::Object* workArea = nullptr;
    int itemsAlignment = 4;
    int workAreaType = 0;
    float wordHeight = 0.0f;
    // The top edge of the rows as last laid out with no tile held, work-area units. A reorder that
    // adds or drops a row would move a re-centred block under the finger by half a row, and the
    // held tile would then find the neighbours of the row it has just left.
    float heldRowsTop = 0.0f;
    engine::Vec2 shiftDrag{0.0f};
    bool hitToStaticWord = false;
    // The slot collider of each movable tile by word index (null for a fixed tile): a narrow,
    // deep box at the tile's middle that the held tile's sideways rays find.
    std::vector<engine::BoxCollider*> slotColliders;
    // Neighbour positions of the last reorder; -1 at start and at each pick-up.
    int inxColisL_prev = -1;
    int inxColisR_prev = -1;
    // The held tile's local position at the last neighbour check.
    engine::Vec3 dragPosLast{0.0f};
    // The (left, right) pairs of both probes at the last neighbour check.
    std::pair<std::pair<int, int>, std::pair<int, int>> idxsLeftRightLast{{-1, -1}, {-1, -1}};
    // How far the held tile's sprites are lifted, local units.
    float vShift = 0.0f;
    int wordCorrectCountLast = 0;
    // The work area's collider size when the tiles were last built, work-area units.
    engine::Vec2 rectWorkArea{0.0f};
    // The hand hint's watch on a child who does not get on: the first wrong position it last
    // showed, how often in a row since it found that same one, and how often it rebuilt the
    // tiles in a reshaped area (at most twice).
    int firstIncorrectIdxLast = -1;
    int indexRepetitionsCount = 0;
    int attemptsCount = 0;
    bool rotated = false;
    engine::RoutineHandle rotateCo;
};

} // namespace pelluvia
