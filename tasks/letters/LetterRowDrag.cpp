/*
 * Drags one letter tile of a word row: Press picks it up and lifts it, Hold moves it with the
 * pointer, and Release lets it go and returns its row. The held tile and row link the three, so
 * Hold and Release do nothing until a Press has returned true.
 */
#include "tasks/letters/LetterRowDrag.h"

#include "tasks/letters/WordRowScript2.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

namespace pelluvia
{

bool LetterRowDrag::Press(engine::Object* hit, float letterHeight)
{
    if (!hit || hit->Name().size() <= 3 || hit->Name().rfind("ltr", 0) != 0) return false;
    auto* row = hit->Parent() ? hit->Parent()->GetComponent<WordRowScript2>() : nullptr;
    if (!row) return false;
    ClickSounds::Play(ClickSound::ButtonClickDown);
    dragObj = hit;
    heldRow = row;
    // Taken before the lift below, so that Hold's limits are measured from the tile's resting
    // height.
    wordSelPosY = hit->Position().y;
    const auto* box = hit->GetComponent<engine::BoxCollider>();
    wordSelHeight = box ? box->size.y * hit->LossyScale().y : letterHeight;
    const engine::Vec3 at = hit->LocalPosition();
    hit->SetLocalPosition({at.x, at.y + wordSelHeight / 2.0f, at.z - letterHeight / 10.0f});
    if (auto* anim = hit->GetComponent<ItemAnim>()) anim->ScaleObjDefaultTo(1.3f, 3);
    return true;
}

void LetterRowDrag::Hold(engine::Vec3 pointer)
{
    if (!dragObj || !heldRow) return;
    // The tile rides half its height above the pointer, within limits: resting at 100 and 60 high,
    // its y stays between 90 and 130.
    float y = pointer.y + wordSelHeight / 2.0f;
    if (pointer.y > wordSelPosY)
        y = wordSelPosY + wordSelHeight / 2.0f;
    else if (pointer.y < wordSelPosY - 2.0f / 3.0f * wordSelHeight)
        y = wordSelPosY - 2.0f / 3.0f * wordSelHeight + wordSelHeight / 2.0f;
    // Keeping z preserves the forward shift from Press.
    dragObj->SetPosition({pointer.x, y, dragObj->Position().z});
    heldRow->ProcessCollision(*dragObj);
}

WordRowScript2* LetterRowDrag::Release()
{
    if (!dragObj || !heldRow) return nullptr;
    engine::Object& tile = *dragObj;
    WordRowScript2* row = heldRow;
    dragObj = nullptr;
    heldRow = nullptr;
    if (auto* anim = tile.GetComponent<ItemAnim>())
    {
        anim->ScaleObjToDefault(3);
        tile.SetLocalPosition(anim->startPosition);
    }
    ClickSounds::Play(ClickSound::ButtonClickUp);
    return row;
}

} // namespace pelluvia
