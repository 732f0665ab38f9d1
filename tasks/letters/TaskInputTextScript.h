#pragma once

#include "tasks/letters/LetterTaskScreen.h"

#include "engine/core/RoutineHandle.h"

#include <string_view>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

class PelInputText;
class PelSprite;
class TaskInputText;
class animInkpot;

// The free-text screen: the task's question at the top with an inkpot beside it, a large
// multi-line field whose pen rests on the inkpot, and the task's hint below. There is no right
// or wrong: the task is done once the child has written more than 10 characters (checked while
// the keyboard is closed), or, on leaving, more than 3 after the task was viewed (5 s after it
// started). When the keyboard would cover the lower part, the title band slides away and the
// field grows up to the keyboard. The stored result is the text. Sizes are scene units.
class TaskInputTextScript final : public LetterTaskScreen
{
public:
    // More characters than this finish the task while typing; more than `leaveMinimum` on leaving.
    static constexpr std::size_t doneMinimum = 10;
    static constexpr std::size_t leaveMinimum = 3;
    // World units between the inkpot's picture and its area's edges; the pen (as high as the
    // field's font, 40) rests in the top one.
    static constexpr float inkpotPadding = 40.0f;
    // The field's font size and the pen's side, scene units.
    static constexpr float fieldFontSize = 40.0f;
    // Scene units the field's text keeps from its sides, clear of the page's rounded corners.
    static constexpr float fieldSideInset = 40.0f;
    // What the pointing hand writes in an automatic test.
    static constexpr std::string_view autoTestAnswer = "Thank you for the sun and the sea.";

    void Update() override;
    void RunTask(bool isNavigationEnable = true) override;
    bool AnimHelper() override;
    void SaveResult() override;
    // The framework's pause: the voice-over and the effects rest too.
    void SetPause(bool value) override { TaskScript::SetPause(value); }

    // The keyboard opened with its top at `pos` (isClose false), or closed.
    void OnKeybStatus(float pos, bool isClose);

    TaskInputText* task = nullptr;
    PelInputText* pelInputText = nullptr;
    bool isKeybOpen = false;
    bool isScrAreaUp = false;

protected:
    void CreateScreen() override;

private:
    void CreateInputTextView();
    void LoadResult();
    engine::Routine ViewedAfter(float seconds);
    // The world point at the top centre of the inkpot's picture, where the pen rests.
    engine::Vec3 InkpotMouth() const;
    // Tells the field where the pen rests (the inkpot's mouth) and the point under it that its
    // flight home passes, below the title's band, so that the pen never crosses the question.
    void PlacePenRest();
    // Sizes the field's rim to a field of fieldHeight whose top edge is at fieldTop and moves it
    // there in `seconds` (at once for 0).
    void PlaceRim(float fieldTop, float fieldHeight, float seconds);

    engine::Object* bgHeaderArea = nullptr;
    engine::Object* bgInkArea = nullptr;
    engine::Object* oFooterArea = nullptr;
    animInkpot* sctInkpot = nullptr;
    // The violet rim behind the field, a child of the screen's object.
    PelSprite* fieldRim = nullptr;
    float headerHeight = 0.0f;
    float headerAreaYPosDef = 0.0f;
    float headerAreaYPosTop = 0.0f;
    float windowScrollAreaHeightDefault = 0.0f;
    float footerAreaYposDef = 0.0f;
    engine::Vec3 inkpotAreaPosDef{0.0f};
    // How far below the inkpot's mouth the pen's flight home turns up to it, scene units.
    float penTurnDepth = 0.0f;
    bool answered = false;
    engine::RoutineHandle viewedCo;
};

} // namespace pelluvia
