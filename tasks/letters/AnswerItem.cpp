/*
 * Shades a silhouette by how far it lies from its target. Start measures the face once, Update
 * turns the current distance into a brightness, and Apply multiplies that into the stored base
 * colours without changing them, so darkening does not build up from one update to the next.
 */
#include "tasks/letters/AnswerItem.h"

#include "app/ColorUtils.h"
#include "tasks/letters/LetterTiles.h"
#include "ui/text/IPelText.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelluvia
{

void AnswerItem::Start()
{
    _dimentions = LetterTiles::FaceSize(GetObject()) * GetObject().LossyScale().x;
}

void AnswerItem::SetTarget(engine::Object* target)
{
    targetTrfm = engine::Handle<engine::Object>(target);
}

// Shows the new colour at full brightness straight away; with a target set and shading enabled,
// the next Update dims it again as the distance requires.
void AnswerItem::SetBaseColor(const engine::Color& color)
{
    _hsv = ColorUtils::ToHsv(color);
    _a = color.a;
    Apply(1.0f);
}

void AnswerItem::SetTextBaseColor(const engine::Color& color)
{
    _thsv = ColorUtils::ToHsv(color);
    _ta = color.a;
    Apply(1.0f);
}

float AnswerItem::Brightness(engine::Vec2 offset, engine::Vec2 size)
{
    // A size still zero, as before Start, counts as full brightness and is kept out of the
    // divisions below.
    if (size.x <= 0.0f || size.y <= 0.0f) return 1.0f;
    const float e = std::numeric_limits<float>::min();
    // Offsets count as shares of the size: (20, 5) on a 100 by 50 face gives 0.2 + 0.1 = 0.3, so k
    // = 0.345 and the factor is about 0.70.
    const float k = 1.15f * ((std::abs(offset.x) + e) / size.x + (std::abs(offset.y) + e) / size.y);
    return std::clamp(0.46f * k + 0.54f, 0.0f, 1.0f);
}

void AnswerItem::Update()
{
    const engine::Object* target = targetTrfm.Get();
    if (!target) return;
    const bool away = !target->ActiveInHierarchy();
    const engine::Vec3 d = GetObject().Position() - target->Position();
    // The item's own text covers the copy's while the item lies over its place; the copy's word
    // shows once the item is carried off it.
    if (IPelText* text = LetterTiles::Text(GetObject()))
        text->SetVisible(away || std::abs(d.x) >= _dimentions.x / 2.0f ||
                         std::abs(d.y) >= _dimentions.y / 2.0f);
    // Disabling stops only the shading: the text's visibility is still updated above, and the
    // colours keep the brightness last applied.
    if (!_enable) return;
    // A hidden item lies nowhere: the silhouette shows in full.
    Apply(away ? 1.0f : Brightness({d.x, d.y}, _dimentions));
}

void AnswerItem::Apply(float brightness)
{
    engine::Color face = ColorUtils::FromHsv(_hsv.x, _hsv.y, _hsv.z * brightness);
    face.a = _a;
    if (engine::Object* faceObj = GetObject().FindChild("faceSpr"))
        if (auto* sprite = faceObj->GetComponent<engine::SlicedSprite>()) sprite->SetColor(face);
    for (engine::MeshRenderer* picture : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        if (picture->material) picture->material->color = face;
    if (IPelText* text = LetterTiles::Text(GetObject()))
    {
        engine::Color shown = ColorUtils::FromHsv(_thsv.x, _thsv.y, _thsv.z * brightness);
        shown.a = _ta;
        text->SetColor(shown);
    }
}

} // namespace pelluvia
