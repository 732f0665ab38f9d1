/*
 * Keeps a row of letter tiles that is reordered until it spells a word. The order lives in the
 * startPosition of the tiles' ItemAnim, not in letterObjects, which keeps the order of creation; a
 * drag changes those slots, and reading, hints and the check sort by them. CreateLetters has to
 * come first, since the other methods use its step and direction. The first successful check turns
 * the tiles and starts a routine that makes the star emitter, which Update then moves across the
 * screen.
 */
#include "tasks/letters/WordRowScript2.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tasks/letters/LetterTiles.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/TextDirection.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// The mean colour of the wooden tile's picture, which a face colour multiplies.
constexpr engine::Color woodenFace{0.85f, 0.65f, 0.45f, 1.0f};

} // namespace

void WordRowScript2::CreateLetters(std::u16string word, std::u16string arrangement, int inxWord_,
                                   int inxWordGroup_, float letterHeight, float paddingX,
                                   const engine::Color& wordColor)
{
    m_wordText = std::move(word);
    inxWord = inxWord_;
    inxWordGroup = inxWordGroup_;
    paddingX_ = paddingX;
    const bool solved = arrangement.empty();
    isCorrect = solved;
    std::u16string shown = solved ? m_wordText : arrangement;
    if (!solved && arrangement.size() != m_wordText.size())
    {
        Dbg::LogWarning(
            "TaskUnjumble: The length of the question word is not equal to the length of the answer "
            "word !!!");
        shown.resize(std::min(arrangement.size(), m_wordText.size()));
    }
    stepLetter = letterHeight + paddingX;
    // A word of a right-to-left script reads from its right end: its slots count leftwards.
    rightToLeft = engine::TextDirection::IsRightToLeft(m_wordText);
    // x0 is the left end of the centred row: four tiles with a step of 100 give -150, so the slots
    // are -150, -50, 50 and 150. A right-to-left word starts at 150 and steps by -100.
    const float x0 = -stepLetter * (static_cast<float>(shown.size()) - 1.0f) / 2.0f;
    const float step = rightToLeft ? -stepLetter : stepLetter;
    const LetterTiles::Look look;
    // A word colour with zero alpha means that no colour was given.
    turnedColor = wordColor.a > 0.0f ? wordColor : turnedFace;
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        engine::Object& tile =
            LetterTiles::Create(GetObject(), "ltr" + std::to_string(inxWord), std::u16string(1, shown[i]),
                                {letterHeight, letterHeight}, look);
        tile.SetTag("item");
        const engine::Vec3 place{(rightToLeft ? -x0 : x0) + step * static_cast<float>(i), 0.0f, -2.0f};
        tile.SetLocalPosition(place);
        ItemAnim& anim = *tile.GetComponent<ItemAnim>();
        anim.itemId = static_cast<int>(i);
        anim.startPosition = place;
        // A space inside a braced word stands as an empty slot.
        if (shown[i] == u' ')
            if (engine::Object* face = tile.FindChild("faceSpr")) face->SetActive(false);
        letterObjects.push_back(&tile);
    }
    // A row given solved is painted at once, without the flip, and no stars are started for it.
    if (solved) MarkDone(false);
}

std::vector<engine::Object*> WordRowScript2::SortedLetters() const
{
    std::vector<engine::Object*> sorted = letterObjects;
    // Sorting by slot instead of by current position gives a tile its reserved place even while it
    // is being dragged elsewhere.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](const engine::Object* a, const engine::Object* b)
                     {
                         const float ax = a->GetComponent<ItemAnim>()->startPosition.x;
                         const float bx = b->GetComponent<ItemAnim>()->startPosition.x;
                         return rightToLeft ? ax > bx : ax < bx;
                     });
    return sorted;
}

std::u16string WordRowScript2::Arrangement() const
{
    std::u16string text;
    for (const engine::Object* tile : SortedLetters())
        text += tile->GetComponent<ItemAnim>()->text;
    return text;
}

void WordRowScript2::ProcessCollision(engine::Object& held)
{
    ItemAnim* heldAnim = held.GetComponent<ItemAnim>();
    if (!heldAnim || stepLetter <= 0.0f) return;
    const float x = held.LocalPosition().x;
    const engine::Object* nearest = nullptr;
    // Only a slot less than half a step away counts, so at most one can match. While the held tile
    // is still nearest to its own slot, the others are at least half a step off and nothing moves.
    float best = 0.5f * stepLetter;
    for (const engine::Object* tile : letterObjects)
    {
        if (tile == &held) continue;
        const float d = std::abs(tile->GetComponent<ItemAnim>()->startPosition.x - x);
        if (d < best)
        {
            best = d;
            nearest = tile;
        }
    }
    if (!nearest) return;
    const float oldX = heldAnim->startPosition.x;
    const float newX = nearest->GetComponent<ItemAnim>()->startPosition.x;
    heldAnim->startPosition.x = newX;
    for (engine::Object* tile : letterObjects)
    {
        if (tile == &held) continue;
        ItemAnim& anim = *tile->GetComponent<ItemAnim>();
        const float sx = anim.startPosition.x;
        // Tiles between the new and the old slot close the gap. With slots 0, 100 and 200, moving
        // the tile at 200 to 0 sends 0 to 100 and 100 to 200. The 0.01 margins keep float rounding
        // from adding or dropping a tile at either end.
        if (newX < oldX && sx >= newX - 0.01f && sx < oldX - 0.01f)
            anim.startPosition.x += stepLetter;
        else if (newX > oldX && sx <= newX + 0.01f && sx > oldX + 0.01f)
            anim.startPosition.x -= stepLetter;
        else
            continue;
        const engine::Vec3 at = tile->LocalPosition();
        // Only x follows the slot; the tile keeps its height and depth.
        tile->SetLocalPosition({anim.startPosition.x, at.y, at.z});
    }
}

bool WordRowScript2::HintMove(engine::Vec3& from, engine::Vec3& to) const
{
    const std::vector<engine::Object*> sorted = SortedLetters();
    const std::u16string current = Arrangement();
    // The loops below index the word, the text and the sorted tiles alike, so a row of another
    // length gets no hint.
    if (current.size() != m_wordText.size()) return false;
    for (std::size_t p = 0; p < current.size(); ++p)
    {
        if (current[p] == m_wordText[p]) continue;
        // The search looks only at later places, so letters already right at the front stay put.
        // For "CAT" shown as "TAC" the first wrong place is 0, and the C is found at place 2.
        for (std::size_t q = p + 1; q < current.size(); ++q)
            if (current[q] == m_wordText[p])
            {
                from = sorted[q]->Position();
                to = sorted[p]->Position();
                return true;
            }
    }
    return false;
}

bool WordRowScript2::ShowHint(HandHelper* hand) const
{
    engine::Vec3 move1{0.0f};
    engine::Vec3 move2{0.0f};
    // HintMove runs before the hand is looked at, so the result tells whether a hint exists even
    // when there is no hand to show it.
    if (isCorrect || !HintMove(move1, move2)) return false;
    if (!hand) return true;
    // The last target lies half a hand's height under the tile the drag started from.
    const engine::Vec3 move3{move1.x, move1.y - HandHelper::Size().y / 2.0f, move1.z};
    hand->AnimHelper(move1, move2, move3,
                     "move1(1.0);down(0.5);move2(1.0);upreal(0.5);move1(1.0);upfake(0.5);move3(0.2)", true);
    return true;
}

bool WordRowScript2::CheckCorrect(bool effectShow)
{
    if (Arrangement() != m_wordText) return false;
    // isCorrect alone is not enough: the tiles must also carry the name that MarkDone gives them.
    // A row solved from the start passes both tests and so gets no second turn and no stars.
    const bool wasCorrect =
        isCorrect && std::all_of(letterObjects.begin(), letterObjects.end(),
                                 [](const engine::Object* tile) { return tile->Name() == "lt_"; });
    isCorrect = true;
    if (!wasCorrect)
    {
        MarkDone(effectShow);
        rotateCo = StartRoutine(StartRotateRow(0.1f, effectShow));
    }
    return true;
}

engine::Routine WordRowScript2::StartRotateRow(float waitTime, bool effectShow)
{
    // The emitter's handle doubles as the mark that the effect was already prepared, so a second
    // run ends here.
    if (oStarsEnd) co_return;
    CustomParticles* stars = CustomParticles::CreateInstance(&GetObject(), "Textures/star");
    if (!stars) co_return;
    stars->PresetFlyingStars();
    oStarsEnd = engine::Handle<CustomParticles>(stars);
    // The stars fly over the whole screen, in front of the rows.
    engine::Object* area = GetObject().Parent();
    stars->GetObject().SetParent(area ? area->Parent() : nullptr, true);
    stars->GetObject().SetPosition({0.0f, 0.0f, -450.0f});
    co_await engine::WaitSeconds(waitTime);
    // The wait may end after the emitter has gone; EffectShow looks it up again through the
    // handle.
    iStarX = startStarX;
    if (effectShow) EffectShow();
    rotateCo = {};
}

void WordRowScript2::EffectShow()
{
    CustomParticles* stars = oStarsEnd.Get();
    if (!stars) return;
    iStarX = startStarX;
    bStartEffect = true;
    stars->Play();
}

void WordRowScript2::Update()
{
    if (!bStartEffect) return;
    CustomParticles* stars = oStarsEnd.Get();
    // The emitter hangs under another object and can vanish during the sweep; the sweep then ends.
    if (!stars)
    {
        bStartEffect = false;
        return;
    }
    engine::Object& emitter = stars->GetObject();
    const float y = GetObject().Position().y;
    const float z = emitter.Position().z;
    if (emitter.LocalPosition().x < 500.0f)
    {
        // Scaling by the frame time keeps the speed independent of the frame rate. The 1000 units
        // from -500 to 500 take 2.5 s when the emitter's parent is unscaled and at the scene's
        // origin.
        iStarX += 400.0f * GetWorld().GetTime().deltaTime;
        emitter.SetPosition({iStarX, y, z});
        return;
    }
    stars->Stop();
    iStarX = startStarX;
    emitter.SetPosition({iStarX, y, z});
    bStartEffect = false;
}

void WordRowScript2::MarkDone(bool animate)
{
    // The word's own colour may be dark or bright: on a dark face the letters turn white, and
    // they get a rim either way. The colour tints the wooden face, which draws it darker: the
    // letters are read against the tinted wood.
    const bool ownColor = turnedColor != turnedFace;
    // The product is the colour that is really seen: the default face (1.0, 0.86, 0.55) comes out
    // as about (0.85, 0.56, 0.25). Text and rim are chosen against it, not against the plain tint.
    const engine::Color drawn{turnedColor.r * woodenFace.r, turnedColor.g * woodenFace.g,
                              turnedColor.b * woodenFace.b, 1.0f};
    const engine::Color text = ColorUtils::ReadableOn(turnedText, drawn);
    for (engine::Object* tile : letterObjects)
    {
        // CheckCorrect reads this name to tell that the row has already been turned.
        tile->SetName("lt_");
        if (IPelText* label = LetterTiles::Text(*tile); label && ownColor)
            label->SetOutline(ColorUtils::RimOf(text, drawn));
        if (animate)
            LetterTiles::Flip(*tile, turnedColor, text, 0.5f);
        else
            LetterTiles::Paint(*tile, turnedColor, text);
    }
}

} // namespace pelluvia
