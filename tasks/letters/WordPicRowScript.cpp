/*
 * Spells one word as a centred row of picture tiles: one call computes the slots, has the caller's
 * factory make a tile for each letter and stores the tile's places in its ItemAnim. New tiles are
 * appended to letterObjects without clearing it, so a repeated call adds to the earlier ones.
 */
#include "tasks/letters/WordPicRowScript.h"

#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/text/TextDirection.h"

namespace pelluvia
{

void WordPicRowScript::CreatePicLetters(const TileFactory& tile, std::u16string word, float firstWordPosY,
                                        engine::Vec2 padding, float letterHeight, float rowPosZ, int inxWord,
                                        float scale)
{
    m_wordText = std::move(word);
    m_rowPosZ = rowPosZ;
    wordPosY = firstWordPosY - (padding.y + letterHeight) * static_cast<float>(inxWord);
    const float step = padding.x + letterHeight;
    // Three letters with a step of 10 start at -10 and stand at -10, 0 and 10.
    const float left = -step * (static_cast<float>(m_wordText.size()) - 1.0f) / 2.0f;
    // A word of a right-to-left script is spelled from the row's right end.
    const std::vector<std::size_t> order =
        engine::TextDirection::VisualOrder(m_wordText, engine::TextDirection::IsRightToLeft(m_wordText));
    // order gives the letter for each place from the left; shownAt inverts it to the place for
    // each letter.
    std::vector<std::size_t> shownAt(m_wordText.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        shownAt[order[k]] = k;
    firstLetterPosX = left + step * static_cast<float>(shownAt.empty() ? 0 : shownAt.front());
    for (std::size_t i = 0; i < m_wordText.size(); ++i)
    {
        engine::Object& letter = tile(GetObject(), std::u16string_view(m_wordText).substr(i, 1));
        letter.SetLocalScale(engine::Vec3(scale));
        letter.SetName("pic_" + std::to_string(inxWord));
        ItemAnim* anim = letter.GetComponent<ItemAnim>();
        if (!anim) anim = &letter.AddComponent<ItemAnim>();
        anim->text = m_wordText.substr(i, 1);
        anim->startPosition = {left + step * static_cast<float>(shownAt[i]), wordPosY, rowPosZ};
        letter.SetLocalPosition(anim->startPosition);
        // Read after the local place is set, as it is the resulting scene position.
        anim->targetPosition = letter.Position();
        letterObjects.push_back(&letter);
    }
}

} // namespace pelluvia
