/*
 * Draws the canvas form of the ring timer into a texture shown by a sprite renderer on the timer's
 * own object. SetShowMode looks up the text and, outside periscope mode, makes the texture;
 * UpdateProgress then repaints drawBuffer and applies it, making the texture first if there is
 * none. The countdown itself stays in the base class, whose end hook OnEnded swaps the parent
 * button's sprite here.
 */
#include "ui/widgets/CircleTimerScriptUI.h"

#include "app/ColorUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace pelluvia
{
namespace
{

// Searches depth first and skips the object itself. A child's whole subtree comes before its next
// sibling, so a text nested deep in the first child wins over one directly on the second.
IPelText* FirstText(const engine::Object& object)
{
    for (const auto& child : object.Children())
    {
        for (const auto& component : child->Components())
            if (auto* text = dynamic_cast<IPelText*>(component.get())) return text;
        if (IPelText* deeper = FirstText(*child)) return deeper;
    }
    return nullptr;
}

} // namespace

CircleTimerScriptUI::CircleTimerScriptUI()
{
    circleColor = ColorUtils::HexToColor("c1644f");
    isLazyTexture = false;
}

void CircleTimerScriptUI::OnEnable()
{
    if (!textMesh) textMesh = FirstText(GetObject());
}

void CircleTimerScriptUI::Init()
{
    if (!textMesh) textMesh = FirstText(GetObject());
    isInit = true;
}

void CircleTimerScriptUI::CreateCircleTimer(float)
{
    isShowAsPeriscop = false;
    texTimer = std::make_shared<engine::Texture>(texSize, texSize);
    texTimer->name = "CircleTimerUI";
    clear_cols.assign(static_cast<std::size_t>(texSize * texSize), engine::Color32{0, 0, 0, 0});
    drawBuffer = clear_cols;
    texTimer->SetPixels32(clear_cols);
    texTimer->Apply();
    RadiusMaxTimer = 128.0f;
    auto* image = GetObject().GetComponent<engine::SpriteRenderer>();
    // A renderer already on the object keeps its size and draw mode; only an added one becomes
    // sliced and 64 x 64.
    if (!image)
    {
        image = &GetObject().AddComponent<engine::SpriteRenderer>();
        image->drawMode = engine::SpriteDrawMode::Sliced;
        image->size = {64.0f, 64.0f};
    }
    image->SetSprite(engine::Sprite::Create(texTimer));
}

void CircleTimerScriptUI::SetShowMode(bool _isShowAsPeriscop, bool _isShowText, float parentScale,
                                      float _radiusMaxShift)
{
    isShowText = _isShowText;
    if (!isInit) Init();
    radiusMaxShift = _radiusMaxShift;
    isShowAsPeriscop = _isShowAsPeriscop;
    if (isShowAsPeriscop) return;
    if (textMesh) textMesh->FontSize(18.0f);
    currentProgress = 0;
    CreateCircleTimer(parentScale);
}

void CircleTimerScriptUI::SetStartTime(std::string_view timeStart, float RedThreshold)
{
    CircleTimerScript::SetStartTime(timeStart, RedThreshold, "");
}

void CircleTimerScriptUI::UpdateProgress(float progress)
{
    if (progress == progressShown) return;
    progressShown = progress;
    currentProgress = static_cast<int>(progress);
    if (!texTimer) CreateCircleTimer(1.0f);
    ClearBuffer();
    const float value = progress < 0.0f || progress > 100.0f ? 0.0f : progress;
    // With the default shift the ring spans radii 93 to 112 (128 - 35 and 128 - 16).
    DrawCircle(drawBuffer, value, 3.6f, RadiusMaxTimer - 35.0f, RadiusMaxTimer - radiusMaxShift,
               ColorUtils::HexToColor("9a2b22"));
    ApplyBuffer();
}

CircleTimerScriptUI* CircleTimerScriptUI::SetCircleTimer(int timeSec, bool isTaskDone,
                                                         std::string_view spriteOnEnd)
{
    // Stored before the base call, because 0 seconds ends the timer at once and OnEnded reads this
    // name. The flag passed on is true for 30 seconds whatever isTaskDone says; at 0 it equals
    // isTaskDone.
    nameSpriteOnEnd = spriteOnEnd;
    // "true" keeps the parent button's pulse as it is when starting.
    CircleTimerScript::SetCircleTimer(timeSec, timeSec > 0 || isTaskDone, ButtonTypes::NoIcon);
    return this;
}

void CircleTimerScriptUI::OnEnded(ButtonS_UI* parentButton)
{
    if (parentButton && !nameSpriteOnEnd.empty()) parentButton->SetSpriteName(nameSpriteOnEnd);
}

} // namespace pelluvia
