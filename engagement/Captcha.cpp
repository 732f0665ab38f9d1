/*
 * Shows a panel with a question that has to be answered on a keypad before the caller lets the
 * user go on. CreateCaptcha makes the panel and CreateInstance fills it and slides it in; the
 * caller then subscribes to the results. Keys collect in state.userAnswerTxt, which OnOkClick
 * compares with state.answerTxt. A right answer or the close button sends the panel away, while a
 * wrong one brings a new question. Once the closing flag is set, key presses and button clicks are
 * ignored.
 */
#include "engagement/Captcha.h"

#include "app/AppConstants.h"
#include "app/ButtonTypes.h"
#include "app/ColorUtils.h"
#include "audio/AudioSoundControl.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CustomKeyboard.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Utf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace pelluvia
{
namespace
{

// Lower limit for the panel height, which the fixed-height rows, the keypad and the OK button have
// to share.
constexpr float minPanelHeight = 550.0f;
constexpr float okButtonHeight = 57.0f;

// Returns null when the text object cannot be made. CreateInstance ignores that for the header and
// the note, and keeps a handle only to the question.
IPelText* CreateText(engine::Object& panel, std::string name, engine::Vec2 box, engine::Vec3 at,
                     const engine::Color& color, std::string_view text)
{
    IPelText* made = UTextCreate::CreateUiTextGO(&panel, std::move(name), false);
    if (!made) return nullptr;
    made->Init(box, 10.0f, 40.0f, color, engine::Utf::ToUtf16(text), 4, {0.5f, 0.5f});
    made->Object().SetLocalPosition(at);
    return made;
}

} // namespace

// Returns null without a current world or when the panel sprite cannot be made. localPos is where
// the panel comes to rest and startPosition is where it slides in from. Nothing is subscribed yet,
// so the caller has to add its callbacks to the result.
Captcha* Captcha::CreateCaptcha(std::string_view name, engine::Object* parentTrf, engine::Vec3 localPos,
                                engine::Vec3 startPosition, engine::Vec2 size, std::string_view header,
                                std::string_view note, std::string_view buttonOkText,
                                std::string_view btnLabels)
{
    if (!engine::World::Current()) return nullptr;
    // Only the height is raised: a size of 400 by 300 becomes 400 by 550.
    const engine::Vec2 panelSize{size.x, std::max(size.y, minPanelHeight)};
    PelSprite* panel = PelSprite::CreateSpriteFromCollection(
        name.empty() ? std::string("CaptchaPanel") : std::string(name), parentTrf, panelSize,
        "ButtonIconCollection", PelluviaController::IsNewNavi ? "panelBorder" : "circleR40", false, false,
        0.5f, 1.0f, engine::Anchor::MiddleCenter);
    if (!panel) return nullptr;
    engine::Object& object = panel->GetObject();
    if (parentTrf) object.SetParent(parentTrf, false);
    object.SetLocalPosition(localPos);
    Captcha& gate = object.AddComponent<Captcha>();
    gate.CreateInstance(panelSize, localPos, startPosition, header, note, buttonOkText, btnLabels);
    return &gate;
}

void Captcha::CreateInstance(engine::Vec2 size, engine::Vec3 localPos, engine::Vec3 startPosition,
                             std::string_view header, std::string_view note, std::string_view buttonOkText,
                             std::string_view btnLabels)
{
    engine::Object& panel = GetObject();
    const float w = size.x;
    const float h = size.y;
    const float p = PelluviaController::padding;
    tr = panel;
    startPos = startPosition;
    questionColor = ColorUtils::Theme(PelluviaColors::Blue);
    // Has to be set before the slide is created, as the tween moves the panel from where it stands
    // to localPos.
    panel.SetLocalPosition(startPos);
    // Comes before the texts are made, because the question line is created with
    // state.questionTxt.
    GetNewAnswerQuestion();
    state.userAnswerTxt.clear();

    const engine::Color textColor = ColorUtils::Theme(PelluviaColors::TextDefault);
    // The rows are stacked without gaps from padding p below the top edge. With a 40-high note,
    // the header covers p to p + 80, the note p + 80 to p + 120 and the question p + 120 to p +
    // 200.
    CreateText(panel, "Header", {0.9f * w, 80.0f}, {0.0f, h / 2.0f - 40.0f - p, -1.0f}, textColor, header);
    // A note longer than one short line gets room for a few lines.
    const float noteHeight = engine::Utf::ToUtf16(note).size() <= 20 ? 40.0f : 160.0f;
    CreateText(panel, "Note", {0.9f * w, noteHeight}, {0.0f, h / 2.0f - 80.0f - noteHeight / 2.0f - p, -1.0f},
               textColor, note);
    IPelText* question =
        CreateText(panel, "Question", {0.9f * w, 80.0f}, {0.0f, h / 2.0f - noteHeight - 120.0f - p, -1.0f},
                   questionColor, state.questionTxt);
    // Kept as a handle to the object; QuestionText finds the text component again when it is
    // needed.
    state.questionPelText =
        question ? engine::Handle<engine::Object>(question->Object()) : engine::Handle<engine::Object>();

    if (ButtonS_UI* back = ButtonS_UI::CreateButtonS(
            &panel, {w / 2.0f - 10.0f, h / 2.0f - 10.0f, -2.0f * p}, ButtonTypes::Close, engine::Vec2(0.0f),
            PelluviaController::IsNewNavi ? ButtonColors::Red : ButtonColors::Blue, "", 0.0f))
    {
        back->GetObject().SetName("buttonBack");
        back->SubscribeOnButtonClick(*this, ButtonS::IdHandler([this](int) { OnBackClick(); }));
        buttonBack = *back;
    }
    if (ButtonS_UI* ok = ButtonS_UI::CreateButtonS(
            &panel, {0.0f, -h / 2.0f + okButtonHeight / 2.0f + 2.0f * p, -2.0f * p}, ButtonTypes::NoIcon,
            {0.7f * w, okButtonHeight}, ButtonColors::Blue, buttonOkText, 0.0f, 45))
    {
        ok->SubscribeOnButtonClick(*this, ButtonS::IdHandler([this](int) { OnOkClick(); }));
        // Hidden until the slide-in completes, so the answer cannot be confirmed while the panel
        // is still moving.
        ok->GetObject().SetActive(false);
        buttonOk = *ok;
    }

    // Height taken by the three text rows, without the padding: 200 for a short note, 320 for a
    // long one.
    const float keysTop = noteHeight + 160.0f;
    // The keypad is half the panel wide and 1.334 times as high where the panel has the room (3
    // keys a row). A wide panel leaves a lower band between the question and the OK button: the
    // keypad keeps its width and takes the band's height, so its keys go into fewer, longer
    // rows and stay as large as the band allows instead of shrinking with the proportion.
    const float band = h - keysTop - okButtonHeight - 3.0f * p;
    // For a panel 300 wide and 550 high with a long note, the proportion asks for 150 * 1.334 =
    // 200.1, but the band is only 550 - 320 - 57 - 3p = 173 - 3p, so the band wins. The inner max
    // keeps the height from going negative.
    const engine::Vec2 keysArea{w / 2.0f, std::min(w / 2.0f * 1.334f, std::max(band, 0.0f))};
    if (CustomKeyboard* keypad = CustomKeyboard::CreateInstance(
            &panel, CustomKeyboard::KeybType::ColoredCircle, engine::Utf::ToUtf16(btnLabels), false, keysArea,
            CustomKeyboard::BackSpcPos::InEnd, true, {0.9f * p, 0.9f * p}, 6))
    {
        // Centres the keypad between the end of the text rows and a line one button height above
        // the panel's bottom. The panel height cancels out: with keysTop at 200, y is (57 - 200) /
        // 2 = -71.5.
        keypad->GetObject().SetLocalPosition(
            {0.0f, h / 2.0f - keysTop - (h - keysTop - okButtonHeight) / 2.0f, -0.1f * p});
        // Backspace has its own callback, apart from the one for the labelled keys.
        keypad->SupscribeOnInputEvents(
            *this, nullptr, [this] { OnMouseUpBackSpBtn(); },
            [this](const std::u16string& label, int idx) { OnMouseUpButton(label, idx); });
        customKeyboard = *keypad;
    }

    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // The tween is kept so that HideAndDestroy can stop it.
    slideTween = tweens.LocalMove(panel, localPos, 0.3f)
                     .SetEase(engine::Ease::OutSine)
                     .OnComplete(
                         [this]
                         {
                             ButtonS_UI* ok = buttonOk.Get();
                             if (!ok) return;
                             engine::Object& button = ok->GetObject();
                             // Read before the button is shrunk, because this is the size the
                             // second tween grows it back to. Activating it only after shrinking
                             // avoids a frame at full size.
                             const engine::Vec3 scale = button.LocalScale();
                             button.SetLocalScale(AppConstants::nearZeroVector);
                             button.SetActive(true);
                             if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
                                 sounds->PlayNewAudioOnce(sounds->dragSound);
                             GetWorld()
                                 .GetOrAddSystem<engine::TweenManager>()
                                 .Scale(button, scale, 0.3f)
                                 .SetEase(engine::Ease::OutBack);
                         });
    // Hung under the panel's parent, not the panel, so it does not move with the slide or the
    // shake. The handle lets HideAndDestroy fade it out again.
    if (PelSprite* overlay = TaskUtils::OverlayFadeIn(panel.Parent(), localPos.z + 1.0f, 0.4f, 0.5f))
        captchaOverlay = *overlay;
}

// Holds one listener at a time: a new one replaces the old, and an empty callback just removes it.
// The callback gets true for a right answer and false for each wrong one, so it may be called many
// times.
void Captcha::SubscribeToOkButtonClick(const engine::Instance& listener, std::function<void(bool)> callback)
{
    callbackOk.Clear();
    if (callback) callbackOk.Subscribe(listener, std::move(callback));
}

// Replaces the earlier listener in the same way as SubscribeToOkButtonClick.
void Captcha::SubscribeToCancelButtonClick(const engine::Instance& listener, std::function<void()> callback)
{
    callbackBack.Clear();
    if (callback) callbackBack.Subscribe(listener, std::move(callback));
}

void Captcha::UnSubscribeToButtonClick()
{
    callbackOk.Clear();
    callbackBack.Clear();
}

void Captcha::Update()
{
    // The keypad gets the pointer position from here, on every update of this component.
    if (CustomKeyboard* keypad = customKeyboard.Get()) keypad->UpdateThis(InputS::mousePosition());
}

// Safe to repeat: the first call sets closing and later ones return at once. The overlay fades in
// 0.2 s while the panel takes 0.5 s to leave, and the object is destroyed only after that.
void Captcha::HideAndDestroy()
{
    if (closing) return;
    closing = true;
    // The way out owns the panel's position: a slide-in or shake still running stops here.
    slideTween.Kill();
    shakeTween.Kill(true);
    TaskUtils::OverlayFadeOut(captchaOverlay.Get(), 0.2f);
    engine::Object& panel = GetObject();
    GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .LocalMove(panel, -startPos, 0.5f)
        .OnComplete(
            [this]
            {
                // The listeners stay until the move is over, because OnOkClick raises its result
                // after calling HideAndDestroy.
                UnSubscribeToButtonClick();
                GetWorld().Destroy(GetObject());
            });
}

void Captcha::OnMouseUpButton(const std::u16string& btnText, int btnIdx)
{
    if (btnText.empty() || closing) return;
    // Only the last character of a label counts as the key: a label "x7" types "7".
    const std::string key = engine::Utf::ToUtf8(btnText.substr(btnText.size() - 1));
    std::string& typed = state.userAnswerTxt;
    if (key == ".")
    {
        // One decimal point at most, and never as the first character.
        if (typed.empty() || typed.find('.') != std::string::npos) return;
    }
    if (key != backspace && typed.size() <= static_cast<std::size_t>(answerMaxLength)) typed += key;
    // Runs even when nothing was added; the line is then drawn with the same text.
    RefreshQuestionLine();
}

// Takes off the last character typed; with nothing typed the line is left alone.
void Captcha::OnMouseUpBackSpBtn()
{
    if (closing || state.userAnswerTxt.empty()) return;
    state.userAnswerTxt.pop_back();
    RefreshQuestionLine();
}

void Captcha::OnOkClick()
{
    // The gate is already on its way out after a right answer: a second tap must not report it
    // again.
    if (closing) return;
    // Compared as text, not as numbers: for the answer "7", neither "07" nor "7.0" is accepted.
    if (state.userAnswerTxt == state.answerTxt)
    {
        // Called before the result is raised, so that closing is already set if the listener calls
        // back into the panel.
        HideAndDestroy();
        callbackOk.Raise(true);
        return;
    }
    OnWrongAnswer();
    // Raised after OnWrongAnswer, so a listener that looks at the panel finds the next question
    // already chosen.
    callbackOk.Raise(false);
}

// Tells the listener first and then closes. If the listener has closed the panel itself, the
// second HideAndDestroy returns at once.
void Captcha::OnBackClick()
{
    if (closing) return;
    callbackBack.Raise();
    HideAndDestroy();
}

void Captcha::OnWrongAnswer()
{
    // A shake still running ends first, so the next one starts from the panel's rest position.
    shakeTween.Complete(true);
    // The new question goes into state right away, but the shake's completion is what puts it on
    // the line in the normal colour. Until then the line is red, as the sign of a wrong answer.
    GetNewAnswerQuestion();
    state.userAnswerTxt.clear();
    if (IPelText* line = QuestionText()) line->SetColor(ColorUtils::Theme(PelluviaColors::Red));
    shakeTween = GetWorld()
                     .GetOrAddSystem<engine::TweenManager>()
                     // Only in the plane: a shake in depth would pass the panel behind its overlay.
                     .ShakePosition(GetObject(), 0.3f, {8.0f, 8.0f, 0.0f}, 20, 0.0f, false)
                     .OnComplete(
                         [this]
                         {
                             if (IPelText* line = QuestionText())
                             {
                                 line->SetText(state.questionTxt);
                                 line->SetColor(questionColor);
                             }
                         });
}

// Draws a random text for the configured difficulty and splits it into question and answer. At
// level 0 with five keys it picks one of "captcha_adult_d0_0" to "captcha_adult_d0_4". The same
// question may come up twice in a row.
void Captcha::GetNewAnswerQuestion()
{
    const std::string prefix =
        "captcha_adult_d" + std::to_string(Features::GetInt("CaptchaDifficultLevel", 0)) + "_";
    const int count = Localization::GetKeyCount(prefix);
    // The check for zero is needed because uniform_int_distribution requires its lower bound not
    // to exceed the upper one, and (0, -1) would break that.
    const int n = count > 0 ? std::uniform_int_distribution<int>(0, count - 1)(state.random) : 0;
    const std::string key = prefix + std::to_string(n);
    std::string text = Localization::Translate(key, "en");
    // A translation equal to its own key counts as missing, and a sum made on the spot takes its
    // place.
    if (text.empty() || text == key) text = FallbackText();
    SplitQuestion(text, state.questionTxt, state.answerTxt);
}

// Cuts after the last "?", so "12+95=?107" gives the question "12+95=?" and the answer "107";
// earlier question marks stay in the question. Without any "?" the question is empty and the whole
// text is the answer.
void Captcha::SplitQuestion(std::string_view text, std::string& question, std::string& answer)
{
    const std::size_t mark = text.rfind('?');
    if (mark == std::string_view::npos)
    {
        question.clear();
        answer = std::string(text);
        return;
    }
    question = std::string(text.substr(0, mark + 1));
    answer = std::string(text.substr(mark + 1));
}

std::string Captcha::FallbackText()
{
    std::uniform_int_distribution<int> first(10, 99);
    const int a = first(state.random);
    // The second number keeps the sum at three digits, so the text is always ten characters.
    const int b = std::uniform_int_distribution<int>(std::max(10, 100 - a), 99)(state.random);
    return std::to_string(a) + "+" + std::to_string(b) + "=?" + std::to_string(a + b);
}

// Null when the line was never made or is already gone, so each caller checks the result.
IPelText* Captcha::QuestionText()
{
    engine::Object* line = state.questionPelText.Get();
    return line ? line->GetComponent<IPelText>() : nullptr;
}

void Captcha::RefreshQuestionLine()
{
    IPelText* line = QuestionText();
    if (!line) return;
    // Works on a copy, so the stored question keeps its "?". The typed digits take its place:
    // "12+95=?" with "10" typed shows "12+95=10".
    std::string shown = state.questionTxt;
    std::erase(shown, '?');
    line->SetText(shown + state.userAnswerTxt);
}

} // namespace pelluvia
