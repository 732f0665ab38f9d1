/*
 * Builds a text object's components from values in one pass, with the presence of an engine text
 * as the sign that the work is done. Awake starts the pass except on a copy, and the engine text
 * is filled first, then the UiText, the effects and the canvas. RemoveUiTextComponents takes them
 * away again, after which AddUiTextComponents can build them afresh.
 */
#include "ui/text/AddUiText.h"

#include "app/PelluviaController.h"
#include "ui/text/LetterSpacing.h"
#include "ui/text/TextTemplates.h"
#include "ui/text/UiText.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/Text.h"

namespace pelluvia
{

void AddUiText::Awake()
{
    if (!isCopy) AddUiTextComponents();
}

void AddUiText::AddUiTextComponents()
{
    engine::Object& object = GetObject();
    if (auto* spacing = object.GetComponent<LetterSpacing>()) spacing->useSpacing = false;
    // A text that is already there keeps its font, size and string; none of values is applied to
    // it.
    if (auto* existing = object.GetComponent<engine::Text>())
    {
        existing->settings.letterSpacing = 0.0f;
        return;
    }

    auto& text = object.AddComponent<engine::Text>();
    engine::TextSettings& settings = text.settings;
    settings.font = TextTemplates::AppFont(GetWorld(), PelluviaController::defaultFontName);
    settings.fontSize = static_cast<float>(values.fontSizeDef);
    settings.color = values.color;
    settings.horizontalOverflow = values.horizontalOverflow;
    settings.verticalOverflow = values.verticalOverflow;
    settings.alignment = values.alignment;
    settings.autoFit = values.enableAutoSizing;
    settings.autoFitMaxSize = values.fontMaxSize;
    settings.autoFitMinSize = values.fontMinSize;
    // A negative value asks for the default, and a result of 0 or less becomes 1: -1 with a
    // default of 0 gives 1, 0 gives 1, and 1.2 stays 1.2.
    const float spacing =
        values.lineSpacing >= 0.0f ? values.lineSpacing : PelluviaController::defaultFontLineSpacing();
    settings.lineSpacing = spacing > 0.0f ? spacing : 1.0f;
    settings.width = values.rectSize.x;
    settings.height = values.rectSize.y;
    text.SetText(std::u16string(values.text));

    auto& uiText = object.AddComponent<UiText>();
    uiText.SetAlignByGeometry(values.alignByGeometry);
    uiText.SetTextContainerSize(values.rectSize);
    if (values.enableAutoSizing)
        uiText.FontSize(static_cast<float>(values.fontMaxSize), static_cast<float>(values.fontMinSize));
    else
        uiText.FontSize(static_cast<float>(values.fontSize));

    object.AddComponent<LetterSpacing>();
    // settings still refers to the engine text added above, so this relies on AddComponent leaving
    // existing components in place.
    settings.shadow.enabled = values.shadowEnable;
    settings.shadow.color = values.shadowColor;
    settings.outline.enabled = values.outlineEnable;
    settings.outline.color = values.outlineColor;

    if (values.isCanvas && !object.GetComponent<engine::Canvas>())
        object.AddComponent<engine::Canvas>().overrideSorting = true;
}

void AddUiText::RemoveUiTextComponents()
{
    engine::Object& object = GetObject();
    auto* text = object.GetComponent<engine::Text>();
    // Without an engine text the method stops here, so a canvas or letter spacing on such an
    // object stays.
    if (!text) return;
    engine::World& world = GetWorld();
    if (auto* uiText = object.GetComponent<UiText>()) world.DestroyImmediate(*uiText);
    if (auto* spacing = object.GetComponent<LetterSpacing>()) world.DestroyImmediate(*spacing);
    world.DestroyImmediate(*text);
    if (auto* canvas = object.GetComponent<engine::Canvas>()) world.DestroyImmediate(*canvas);
}

} // namespace pelluvia
