#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <functional>
#include <string>
#include <string_view>

namespace pelluvia
{

class IPelText;
class PelSprite;

// The round counter of game-like tasks: a number (optionally with a diamond) and, stacked
// below it or beside it, a smaller best-result text, separated by a thin line, on a round
// background that can be tapped. Flags choose the parts; every change of a text or the flags
// lays the widget out again. It keeps no scores: tasks pass texts. Sizes in scene units
// (p the padding unit); built under PelluviaController::objectsTrf, the task moves it.
class BestResult final : public PelluviaController
{
public:
    enum Flag
    {
        None = 0,
        ShowBestResult = 1,
        BestResultAtSide = 2,
        ShowCounter = 4,
        ShowDiamond = 8,
        CounterDefault = 12,
    };

    static constexpr float counterFontSize = 50.0f;
    // The best-result text reads as a line of text on a phone's 360-pixel side (15 px there).
    static constexpr float brFontSize = 30.0f;
    static constexpr engine::Vec2 diamondSize{42.0f, 42.0f};

    // A new widget; OnClick receives the flags at each tap.
    static BestResult* Init(std::string_view counterText = "", std::string_view bestResultText = "",
                            int flags = CounterDefault, std::function<void(int)> OnClick = {});

    int Flags() const { return _flags; }
    void SetFlags(int value);
    void SetCounterText(std::string_view text);
    void SetBestResultText(std::string_view text);
    // The best-result text's font size (brFontSize unless set), the widget laid out again: a
    // task that shows the widget scaled down keeps that text legible.
    void SetBestResultFontSize(float size);
    // The unit of the plate's margins and of the gaps between its parts (scene units at the
    // widget's own scale; the padding unless set), the widget laid out again: a task that shows
    // the widget scaled down keeps its texts clear of the plate's rim.
    void SetMargin(float units);
    // The colours shown: on a background that is not clear a text whose given colour does not
    // read on it at 4.5:1 (as drawn, its alpha over the plate) shows in black or white, whichever
    // reads there; the given colour comes back on a plate it reads on.
    engine::Color CounterColor() const;
    void SetCounterColor(const engine::Color& color);
    engine::Color BestResultColor() const;
    void SetBestResultColor(const engine::Color& color);
    // On a background that is not clear both texts read on it and on a rim away from their
    // colours, whichever colours the task gives them.
    void SetBackColor(const engine::Color& color);
    // The round background's size; (0, 0) without it.
    engine::Vec2 Size() const;
    // Counts the number from `from` to `to` in `duration` seconds (rounding up), replacing a
    // running count.
    void IncreaseCounter(int from, int to, float duration);
    // Ends a running count where it is, so that a text set after it stays.
    void StopCounting();

    engine::Object* CounterHolder() const { return counterTr.Get(); }
    engine::Object* BestResultHolder() const { return brTr.Get(); }
    IPelText* Counter() const { return _counter; }

private:
    void Layout();
    void PaintTexts();
    engine::Routine IncreaseCounterIe(int from, int to, float duration);
    // The set margin, or the padding when none is set (scene units).
    float MarginUnit() const { return margin > 0.0f ? margin : PelluviaController::padding; }
    // Three tenths of the margin unit: at a tenth the line was thinner than a pixel on a phone's
    // window and drew as broken dashes or not at all.
    float LineWidth() const { return 0.3f * MarginUnit(); }

    int _flags = CounterDefault;
    // 0 for the padding.
    float margin = 0.0f;
    IPelText* _counter = nullptr;
    IPelText* _bestResult = nullptr;
    // The colours the task gave, before they are made to read on the plate.
    engine::Color counterGiven{};
    engine::Color bestResultGiven{};
    engine::Handle<PelSprite> diamond;
    engine::Handle<PelSprite> back;
    engine::Handle<PelSprite> line;
    engine::Handle<engine::Object> counterTr;
    engine::Handle<engine::Object> brTr;
    std::function<void(int)> onClick;
    engine::RoutineHandle incCo;
};

} // namespace pelluvia
