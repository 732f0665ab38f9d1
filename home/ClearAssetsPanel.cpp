/*
 * Drives a sliding panel through a chain of states: it slides in, measures the lessons, shows the
 * sizes, and then lets a button start a clearing. BuildPanel creates the whole content at once but
 * hides it, and OnSizes reveals it when the measurement ends. One routine handle serves both
 * measuring and clearing, so Close and OnDestroy can stop whichever runs. The state never goes
 * back to Hidden after a successful opening, so a component opens its panel once.
 */
#include "home/ClearAssetsPanel.h"

#include "app/ColorUtils.h"
#include "app/ProgressIndicator.h"
#include "content/Lesson.h"
#include "settings/Localization.h"
#include "storage/ClearAssets.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/PelText.h"
#include "ui/widgets/ToggleS.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

namespace
{

engine::Object* AddText(engine::Object& parent, std::string name, std::string_view text, float width,
                        float height, float y, float fontMax, float fontMin)
{
    IPelText* label = UTextCreate::CreateUiTextGO(&parent, std::move(name), false);
    if (!label) return nullptr;
    label->SetTextContainerSize({width, height});
    // A least size of 0 asks for one fixed font size instead of a fitted range.
    if (fontMin > 0.0f)
        label->FontSize(fontMax, fontMin);
    else
        label->FontSize(fontMax);
    label->SetColor(ColorUtils::Theme(PelluviaController::PelluviaColors::TextDefault));
    label->SetText(text);
    // The y passed in is the upper edge of the text: y -40 with height 60 puts the object at -70.
    label->Object().SetLocalPosition({0.0f, y - height / 2.0f, -1.0f});
    return &label->Object();
}

} // namespace

ClearAssetsPanel* ClearAssetsPanel::CreateInstance(engine::Object* parent)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    return &world->CreateObject("ClearAssets", parent).AddComponent<ClearAssetsPanel>();
}

void ClearAssetsPanel::ShowClearCacheDialog()
{
    // A second call while the panel is open, or closing, does nothing.
    if (state != PanelState::Hidden) return;
    ClearAssets::MarkAsked();
    captionPrefix = Localization::Translate("Clear") + " ";
    BuildPanel();
    engine::Object* panelObject = panel.Get();
    if (!panelObject) return;
    // The state changes after the build, so a panel that could not be created leaves it Hidden.
    state = PanelState::SlidingIn;
    // The content hangs down from the panel's origin, so an origin at half the height centres it:
    // a height of 600 spans 300 to -300.
    GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .LocalMoveY(*panelObject, panelHeight / 2.0f, 0.3f)
        .OnComplete([this] { OnArrived(); });
}

void ClearAssetsPanel::BuildPanel()
{
    const float pad = padding;
    const float width = ScreenWidth * 0.9f;
    const float z = dialogPosZ + 10.0f;
    // A provisional height; it is replaced below once the content's length is known.
    panelHeight = ScreenHeight * 0.8f;
    engine::Object* panelObject = TaskUtils::CreateCustomPanel(
        &GetObject(), 0.0f, ScreenHeight + panelHeight / 2.0f, z, width, panelHeight, "panelCircle", true);
    if (!panelObject) return;
    panel = panelObject;
    overlay = TaskUtils::OverlayFadeIn(&GetObject(), z + 1.0f, 0.4f, 0.5f);

    const float textWidth = width * 0.8f;
    float y = -2.0f * pad;
    // Hands out rows from top to bottom: it returns the upper edge of the new row and moves the
    // cursor past it. With a padding of 20, the first row of 60 gets -40 and the next starts at
    // -120.
    const auto place = [&y, pad](float height)
    {
        const float top = y;
        y -= height + pad;
        return top;
    };
    AddText(*panelObject, "Title", Localization::Translate("ClearDiskTitle"), textWidth, 60.0f, place(60.0f),
            50.0f, 35.0f);
    AddText(*panelObject, "commonNote", Localization::Translate("ClearDiskNote"), textWidth, 60.0f,
            place(60.0f), 24.0f, 0.0f);
    note1 = AddText(*panelObject, "note1", Localization::Translate("ClearAllLessons"), textWidth, 30.0f,
                    place(30.0f), 24.0f, 0.0f);
    const float buttonWidth = width * 0.65f;
    const auto makeButton = [&](int id, bool onlyCompleted)
    {
        const float top = place(48.0f);
        ButtonS_UI* button = ButtonS_UI::CreateButtonS(
            panelObject, 0.0f, top - 24.0f, -1.0f, ButtonTypes::NoIcon, buttonWidth, 48.0f,
            ButtonColors::Blue, captionPrefix + ClearAssets::ConvertToMB(0.0f), 0.0f, 45.0f);
        if (!button) return engine::Handle<ButtonS_UI>();
        button->id = id;
        // Buttons are hidden by a near-zero scale until ShowContent gives them their full size.
        button->GetObject().SetLocalScale(nearZeroVector);
        button->SubscribeOnButtonClick(
            [this, onlyCompleted](int)
            {
                // Presses count in the Ready state alone, so a running clearing cannot be started
                // a second time.
                if (state == PanelState::Ready) StartClearing(onlyCompleted);
            });
        return engine::Handle<ButtonS_UI>(button);
    };
    clearAllButton = makeButton(0, false);
    note2 = AddText(*panelObject, "note2", Localization::Translate("ClearCompletedLessons"), textWidth, 30.0f,
                    place(30.0f), 24.0f, 0.0f);
    clearCompletedButton = makeButton(1, true);
    note3 = AddText(*panelObject, "note3", Localization::Translate("WantToClearQuestion"), textWidth, 40.0f,
                    place(40.0f), 27.0f, 22.0f);
    const bool autoOn = ClearAssets::AutoClearOn();
    const float toggleTop = place(1.5f * pad);
    if (ToggleS* created = ToggleS::Create(panelObject, 0.0f, toggleTop - 0.75f * pad, -1.0f, 0.0f, 0.0f,
                                           autoOn ? ToggleS::States::On : ToggleS::States::Off))
    {
        toggle = created;
        created->DefineColors(ColorUtils::Theme(PelluviaColors::ColdBrown),
                              ColorUtils::Theme(PelluviaColors::Blue));
        // Toggling just recolours the question; the choice itself is stored in Close.
        created->OnToggling = [this](ToggleS::States value)
        {
            if (IPelText* text = Note3())
                text->SetColor(ColorUtils::Theme(value == ToggleS::States::On
                                                     ? PelluviaColors::TextDefault
                                                     : PelluviaColors::TextDisabled));
        };
        created->GetObject().SetActive(false);
    }
    // The callback was attached after the switch got its first state, so the matching first colour
    // is set here.
    if (IPelText* text = Note3())
        text->SetColor(
            ColorUtils::Theme(autoOn ? PelluviaColors::TextDefault : PelluviaColors::TextDisabled));
    for (const auto& hidden : {note1, note2, note3})
        if (engine::Object* object = hidden.Get()) object->SetActive(false);

    if (ButtonS_UI* close =
            ButtonS_UI::CreateButtonS(panelObject, width / 2.0f - pad, -pad, -1.0f, ButtonTypes::Close, 0.0f,
                                      0.0f, ButtonColors::Blue, "", 0.0f, 0.0f))
    {
        closeButton = close;
        close->GetObject().SetLocalScale(nearZeroVector);
        close->SubscribeOnButtonClick([this](int) { Close(); });
    }

    // The bar sits at the middle of the first height, before the panel shrinks to its content.
    const float middle = -panelHeight / 2.0f;
    progress = ProgressIndicator::CreateNewObj(panelObject, {textWidth, 25.0f}, {0.0f, middle, -1.0f},
                                               ColorUtils::Theme(PelluviaColors::ProgressIndicator),
                                               ColorUtils::Theme(PelluviaColors::ProgressBack), false);
    waitText = AddText(*panelObject, "waitText", Localization::Translate("CalcDataSize"), textWidth, 40.0f,
                       middle + 25.0f + pad + 40.0f, 27.0f, 22.0f);

    // The final height is the distance down to the switch, its row of 1.5 paddings and 5 more
    // below. A switch at -400 with a padding of 20 gives 400 + 30 + 100 = 530.
    panelHeight = -toggleTop + 1.5f * pad + 5.0f * pad;
    // The resting place depends on the height, so it is computed again and the panel moved there
    // before it slides in. Close sends the panel back to the same y.
    hiddenY = ScreenHeight + panelHeight / 2.0f;
    if (auto* sprite = panelObject->GetComponent<PelSprite>()) sprite->SetSize({width, panelHeight});
    engine::Vec3 position = panelObject->LocalPosition();
    position.y = hiddenY;
    panelObject->SetLocalPosition(position);
}

ButtonS_UI* ClearAssetsPanel::ClearAllButton() const
{
    return clearAllButton.Get();
}

ButtonS_UI* ClearAssetsPanel::ClearCompletedButton() const
{
    return clearCompletedButton.Get();
}

ButtonS_UI* ClearAssetsPanel::CloseButton() const
{
    return closeButton.Get();
}

ToggleS* ClearAssetsPanel::AutoClearToggle() const
{
    return toggle.Get();
}

IPelText* ClearAssetsPanel::Note3() const
{
    engine::Object* object = note3.Get();
    return object ? object->GetComponent<PelText>() : nullptr;
}

void ClearAssetsPanel::OnArrived()
{
    // Close may have run during the slide; measuring must not start on a panel that is leaving.
    if (state != PanelState::SlidingIn) return;
    if (ButtonS_UI* close = closeButton.Get())
        GetWorld().GetOrAddSystem<engine::TweenManager>().Scale(close->GetObject(), 1.0f, 0.3f);
    state = PanelState::Computing;
    // The handle is kept so that Close can stop the measurement. The step comes as a fraction and
    // the bar takes percent: 0.25 shows as 25.
    running = StartRoutine(Lesson::GetLessonsAssetsSizesIE(
        [this](float step)
        {
            if (ProgressIndicator* bar = progress.Get()) bar->SetProgress(step * 100.0f, true);
        },
        [this](std::int64_t total, std::int64_t completed) { OnSizes(total, completed); }));
}

void ClearAssetsPanel::OnSizes(std::int64_t total, std::int64_t completed)
{
    totalBytes = total;
    completedBytes = completed;
    if (ProgressIndicator* bar = progress.Get()) bar->GetObject().SetActive(false);
    if (engine::Object* text = waitText.Get()) text->SetActive(false);
    ShowContent(true);
    SetCaptions();
    // Ready comes last, when the captions carry the measured sizes and the buttons may act on
    // presses.
    state = PanelState::Ready;
}

void ClearAssetsPanel::ShowContent(bool value)
{
    for (const auto& object : {note1, note2, note3})
        if (engine::Object* shown = object.Get()) shown->SetActive(value);
    // The buttons are shown and hidden by scale, as they were built, while the notes and the
    // switch are activated.
    for (ButtonS_UI* button : {clearAllButton.Get(), clearCompletedButton.Get()})
        if (button) button->GetObject().SetLocalScale(engine::Vec3(value ? 1.0f : nearZeroVector.x));
    if (ToggleS* created = toggle.Get()) created->GetObject().SetActive(value);
}

void ClearAssetsPanel::SetCaptions()
{
    if (ButtonS_UI* button = clearAllButton.Get())
        button->SetButtonCaptionText(captionPrefix +
                                     ClearAssets::ConvertToMB(static_cast<float>(totalBytes)));
    if (ButtonS_UI* button = clearCompletedButton.Get())
        button->SetButtonCaptionText(captionPrefix +
                                     ClearAssets::ConvertToMB(static_cast<float>(completedBytes)));
}

void ClearAssetsPanel::RefreshCaptionsFromSizeTable()
{
    // Reads the lesson catalogue's size table, without a new measurement: first all lessons, then
    // the completed ones.
    totalBytes = Lesson::GetAllLessonsSizeFromDict(false);
    completedBytes = Lesson::GetAllLessonsSizeFromDict(true);
    SetCaptions();
}

void ClearAssetsPanel::StartClearing(bool onlyCompleted)
{
    // Leaving Ready locks both clear buttons until the routine's end callback restores it. The
    // captions are refreshed at each progress step and once more at the end.
    state = PanelState::Clearing;
    running = StartRoutine(Lesson::ClearAllLessonsAssetsIE([this](float) { RefreshCaptionsFromSizeTable(); },
                                                           [this](std::int64_t)
                                                           {
                                                               RefreshCaptionsFromSizeTable();
                                                               state = PanelState::Ready;
                                                           },
                                                           onlyCompleted, true));
}

void ClearAssetsPanel::Close()
{
    // The second press of the close button falls out here, so the slide and the destruction start
    // once.
    if (state == PanelState::Closing || state == PanelState::Hidden) return;
    running.Stop();
    // The switch is stored here and nowhere else; a panel destroyed without Close leaves the
    // stored choice unchanged.
    if (const ToggleS* created = toggle.Get())
        ClearAssets::SetAutoClearOn(created->State() == ToggleS::States::On);
    state = PanelState::Closing;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // The object goes when the slide has ended; without a panel there is nothing to slide and it
    // goes at once.
    if (engine::Object* panelObject = panel.Get())
        tweens.LocalMoveY(*panelObject, hiddenY, 0.3f)
            .OnComplete([this] { GetWorld().Destroy(GetObject()); });
    else
        GetWorld().Destroy(GetObject());
    // The fade takes 0.2 s, less than the slide's 0.3 s.
    TaskUtils::OverlayFadeOut(overlay.Get(), 0.2f, nullptr);
}

void ClearAssetsPanel::OnDestroy()
{
    // The routine's callbacks capture this, so it must stop also when the object is destroyed
    // without Close.
    running.Stop();
}

} // namespace pelluvia
