#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace engine
{
class Instance;
class Object;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class CustomKeyboard;
class IPelText;
class PelSprite;

// What every open gate shares (one gate at a time): the question line, the typed answer, the
// expected answer and the question as first shown (ending with its "?").
struct CaptchaState
{
    engine::Handle<engine::Object> questionPelText;
    std::string userAnswerTxt;
    std::string answerTxt;
    std::string questionTxt;
    std::mt19937 random{std::random_device{}()};
};

// The parental gate: a panel that slides in over a dimming overlay and asks an arithmetic
// question, answered on an on-screen keypad and confirmed with OK. It only tells its caller
// whether the typed answer was right (okClicked, after every OK tap) or that it was closed
// (backClicked, before it starts to close); what follows is the caller's. A right answer or the
// close button closes it: the overlay fades, the panel leaves past the opposite of its start and
// then destroys itself with everything on it. A wrong answer keeps it open with a new question;
// there is no limit on tries.
//
// Scene units; the panel belongs to its parent and the caller never destroys it. Main thread
// only.
class Captcha final : public PelluviaController
{
public:
    // ---- fields ----
    int answerMaxLength = 10;
    // The label of the erase key.
    std::string backspace = "<";
    engine::Handle<engine::Object> tr;
    engine::Handle<PelSprite> captchaOverlay;
    engine::Vec3 startPos{0.0f};
    engine::Color questionColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Handle<CustomKeyboard> customKeyboard;
    // Told after every OK tap whether the answer was right (true after the gate began closing).
    engine::Signal<bool> callbackOk;
    // Told when the close button is tapped, before the gate starts closing.
    engine::Signal<> callbackBack;
    engine::Handle<ButtonS_UI> buttonOk;
    engine::Handle<ButtonS_UI> buttonBack;

    // A panel `name` ("CaptchaPanel" when empty) under parentTrf at localPos, size.x wide and at
    // least 550 high, with the gate built on it; it starts at startPos and slides to localPos.
    // btnLabels are the keypad's labels (the last one's key is taken by the erase key). Null
    // without a world.
    static Captcha* CreateCaptcha(std::string_view name, engine::Object* parentTrf, engine::Vec3 localPos,
                                  engine::Vec3 startPos, engine::Vec2 size, std::string_view header,
                                  std::string_view note, std::string_view buttonOkText,
                                  std::string_view btnLabels);
    // Builds the gate on this component's panel of `size` (height already clamped).
    void CreateInstance(engine::Vec2 size, engine::Vec3 localPos, engine::Vec3 startPosition,
                        std::string_view header, std::string_view note, std::string_view buttonOkText,
                        std::string_view btnLabels);

    // Each replaces the one listener, which ends with `listener`.
    void SubscribeToOkButtonClick(const engine::Instance& listener, std::function<void(bool)> callback);
    void SubscribeToCancelButtonClick(const engine::Instance& listener, std::function<void()> callback);
    void UnSubscribeToButtonClick();

    // Closes the gate (once; later calls do nothing).
    void HideAndDestroy();
    bool IsClosing() const { return closing; }

    // ---- input (raised by the keypad and the buttons) ----
    void OnMouseUpButton(const std::u16string& btnText, int btnIdx);
    void OnMouseUpBackSpBtn();
    void OnOkClick();
    void OnBackClick();

    // ---- the shared question ----
    // A new question of the level "CaptchaDifficultLevel" into the shared state.
    static void GetNewAnswerQuestion();
    // Splits a question text at its last "?": the question up to and including it, the answer
    // after it (no "?": all answer, no question).
    static void SplitQuestion(std::string_view text, std::string& question, std::string& answer);
    // A sum of two two-digit numbers with a three-digit result, e.g. "64+73=?137".
    static std::string FallbackText();
    static const std::string& UserAnswer() { return state.userAnswerTxt; }
    static const std::string& Answer() { return state.answerTxt; }
    static const std::string& Question() { return state.questionTxt; }
    static IPelText* QuestionText();
    static void ResetForTests() { state = CaptchaState(); }

    // Hands the pointer to the keypad.
    void Update() override;

private:
    void OnWrongAnswer();
    // The question without its "?" followed by the typed answer.
    static void RefreshQuestionLine();
    engine::Object* Panel() const { return tr.Get(); }

    static inline CaptchaState state;
    bool closing = false;
    engine::TweenHandle slideTween;
    engine::TweenHandle shakeTween;
};

} // namespace pelluvia
