#pragma once

#include "app/PelluviaController.h"
#include "tasks/toolkit/CustomParticles.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RoutineHandle.h"

#include <string>
#include <vector>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

class HandHelper;

// One row of letter tiles for a word: the tiles stand in slots one step apart, centred on the
// row's object; a held tile takes the slot of the tile it passes and the tiles in between move
// one slot towards its old one. A row that reads its word turns its tiles over once (they are
// renamed "lt_" and no longer move). Tiles to move are named "ltr" + word index. A tile's
// ItemAnim holds its letter (text), its creation place (itemId) and its slot (startPosition,
// local). When a row comes right during play a sweep of stars crosses the screen along it once:
// its emitter lives under the row's grandparent and moves from x = -500 to 500 at 400 units/s.
// Sizes are scene units of the row's parent.
class WordRowScript2 final : public PelluviaController
{
public:
    // The turned face's colours.
    static constexpr engine::Color turnedFace{1.0f, 0.86f, 0.55f, 1.0f};
    static constexpr engine::Color turnedText{0.22f, 0.10f, 0.0f, 1.0f};

    // Builds one tile per character of `arrangement` (the word itself when empty: the row is
    // given solved and starts turned). Tiles are squares of `letterHeight` with `paddingX`
    // between them. A `wordColor` that is not clear colours the turned face instead of
    // `turnedFace`, its letters rimmed to read on it. An arrangement of another length than the
    // word builds the shorter one with a warning (that row can never read right).
    void CreateLetters(std::u16string word, std::u16string arrangement, int inxWord, int inxWordGroup,
                       float letterHeight, float paddingX, const engine::Color& wordColor);

    // Moves the held tile's slot to the slot nearest its current x and shifts the tiles in
    // between (nothing when that slot is its own).
    void ProcessCollision(engine::Object& held);
    // The tiles' letters in slot order, in the word's reading order: left to right, or right to
    // left for a word of a right-to-left script.
    std::u16string Arrangement() const;
    // Whether the row reads its word; a row that now does turns its tiles (once) and, with
    // `effectShow`, sweeps its stars.
    bool CheckCorrect(bool effectShow);
    // Starts the row's star sweep from its start (the row must have come right, which makes the
    // emitter; nothing without one).
    void EffectShow();
    // The row's star emitter once made (the effect runs once per row), or null.
    CustomParticles* StarEmitter() const { return oStarsEnd.Get(); }
    void Update() override;
    // The first move that puts a letter where the word needs it: from the tile further on (in
    // reading order) that shows the letter of the first wrong place, to the tile at that place (scene
    // positions). False when the row reads right or no such tile exists.
    bool HintMove(engine::Vec3& from, engine::Vec3& to) const;
    // The hint of a row not yet right: `hand` (none while the scene has no hand) drags the
    // tile of HintMove to its place and back. False when the row is right or has no move.
    bool ShowHint(HandHelper* hand) const;
    // The tiles in slot order, in the word's reading order.
    std::vector<engine::Object*> SortedLetters() const;
    float RowWidth() const { return static_cast<float>(letterObjects.size()) * stepLetter - paddingX_; }

    std::vector<engine::Object*> letterObjects;
    std::u16string m_wordText;
    bool isCorrect = false;
    float stepLetter = 0.0f;
    // The word is of a right-to-left script: its first letter stands rightmost.
    bool rightToLeft = false;
    int inxWord = -1;
    int inxWordGroup = 0;

    static constexpr float startStarX = -500.0f;

private:
    void MarkDone(bool animate);

    engine::Color turnedColor = turnedFace;
    // Makes the star emitter (nothing when the row has one), then after `waitTime` s starts the
    // sweep when `effectShow`.
    engine::Routine StartRotateRow(float waitTime, bool effectShow);

    float paddingX_ = 0.0f;
    engine::Handle<CustomParticles> oStarsEnd;
    float iStarX = startStarX;
    bool bStartEffect = false;
    engine::RoutineHandle rotateCo;
};

} // namespace pelluvia
