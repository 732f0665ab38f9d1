/*
 * Keeps an item's selection flag and text in step with the ItemAnim on the same object, which is
 * looked up afresh at each call, so an item without one can still be selected but holds no text.
 * Tinting goes through a sprite handle that Init fills when the item's own object has a sliced
 * sprite.
 */
#include "tasks/toolkit/CloudItem.h"

#include "tasks/toolkit/CircleSprite.h"
#include "tasks/toolkit/ToolkitTemplates.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/render/SlicedSprite.h"
#include "engine/text/Utf.h"

namespace pelluvia
{

void CloudItem::Init()
{
    if (auto* body = GetObject().GetComponent<engine::SlicedSprite>()) slicedSprite = body;
}

bool CloudItem::IsSelected() const
{
    const ItemAnim* anim = GetObject().GetComponent<ItemAnim>();
    return isSelected || (anim && anim->isSelected);
}

void CloudItem::SetIsSelected(bool value)
{
    isSelected = value;
    if (ItemAnim* anim = GetObject().GetComponent<ItemAnim>()) anim->isSelected = value;
}

std::string CloudItem::Text() const
{
    const ItemAnim* anim = GetObject().GetComponent<ItemAnim>();
    return anim ? engine::Utf::ToUtf8(anim->text) : std::string();
}

void CloudItem::SetText(std::string value)
{
    if (ItemAnim* anim = GetObject().GetComponent<ItemAnim>()) anim->text = engine::Utf::ToUtf16(value);
}

void CloudItem::SetColorEffect(const engine::Color& color)
{
    // The child's sprite is kept in the handle, so the search is repeated only while the handle is
    // empty. With neither sprite present, the base below can still take the colour.
    if (!slicedSprite.Get())
        if (engine::Object* image = GetObject().FindChild("image"))
            slicedSprite = image->GetComponent<engine::SlicedSprite>();
    if (engine::SlicedSprite* sprite = slicedSprite.Get()) sprite->color = color;
    if (engine::Object* base = GetObject().FindChild(ToolkitTemplates::cloudBase))
        if (auto* lower = base->GetComponent<engine::SlicedSprite>()) lower->color = color;
}

void CloudItem::EffectOnSelect(bool isSelect)
{
    SetIsSelected(isSelect);
    if (CircleSprite* shape = GetObject().GetComponent<CircleSprite>()) shape->SelectEffect(isSelect);
}

} // namespace pelluvia
