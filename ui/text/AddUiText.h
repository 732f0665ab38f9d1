#pragma once

#include "app/AppConstants.h"
#include "app/PelluviaBehaviour.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/font/TextSettings.h"

#include <string>

namespace pelluvia
{

// Sets a text object up from values given to it: the engine text (font "Fonts/" +
// PelluviaController::defaultFontName, the rounded default when that names no font), the UiText
// back end, the letter-spacing (off), shadow and outline effects and, with isCanvas, a canvas
// with override sorting. Runs when added; an object that already has an engine text only gets
// its letter spacing switched off. Sizes are size units (fontSize) and engine units
// (fontSizeDef); the box is the object's rectangle, taken from `rectSize` (parent units).
class AddUiText final : public engine::Cloneable<AddUiText, PelluviaBehaviour>
{
public:
    struct Values
    {
        std::u16string text;
        engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
        engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter;
        int fontSize = 50;
        int fontSizeDef = 50;
        engine::HorizontalOverflow horizontalOverflow = engine::HorizontalOverflow::Wrap;
        engine::VerticalOverflow verticalOverflow = engine::VerticalOverflow::Overflow;
        bool enableAutoSizing = false;
        int fontMaxSize = 40;
        int fontMinSize = 8;
        bool alignByGeometry = false;
        bool isCanvas = true;
        bool shadowEnable = false;
        bool outlineEnable = false;
        engine::Color shadowColor = AppConstants::defaultBlackColor;
        engine::Color outlineColor = AppConstants::defaultBlackColor;
        // Negative: PelluviaController::defaultFontLineSpacing at set-up.
        float lineSpacing = -1.0f;
        engine::Vec2 rectSize{0.0f};
    };

    AddUiText() = default;
    explicit AddUiText(Values v) : values(std::move(v)) {}
    // A copy comes with the copied object's text components and sets nothing up again.
    AddUiText(const AddUiText& other) : Cloneable(other), values(other.values), isCopy(true) {}

    void Awake() override;

    void AddUIComponents() { AddUiTextComponents(); }
    void AddUiTextComponents();
    // Destroys at once, in this order: the UiText, the letter spacing, the UI text (with its
    // shadow and outline) and the canvas. Nothing without a UI text.
    void RemoveUiTextComponents();

    Values values;

private:
    bool isCopy = false;
};

} // namespace pelluvia
