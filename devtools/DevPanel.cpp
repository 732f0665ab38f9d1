/*
 * Builds the slide-in developer panel and reacts to its slide, its icon and its buttons. Instance
 * creates the object and Awake registers it in the shared state; CreatePanel then lays out the
 * parts, and until that has happened Update does nothing. Afterwards Update feeds the pointer to
 * the slide, whose state reports reach OnStatePanel, which fades the icon, pauses or resumes the
 * panel and ends a running encouragement test on hiding. Links and bug reports leave through
 * signals, while downloads, the reference search and the encouragement test run as routines of
 * this object.
 */
#include "devtools/DevPanel.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/DeveloperBuild.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "content/EncourageData.h"
#include "content/Lesson.h"
#include "devtools/DevFlagCheckBox.h"
#include "player/RewardSequenceEvents.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/DraggablePanel.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CheckBoxWithLabel.h"
#include "ui/text/IPelText.h"
#include "ui/dialogs/InputDialog.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/font/TextSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <charconv>

namespace pelluvia
{
namespace
{

// A positive whole number is a lesson of the current language and level.
std::string LinkFromField(const std::string& text)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole text: "12" becomes "#///12", while "12a", " 12", "0", "-3",
    // an empty text and a number too large for int are returned unchanged.
    if (error == std::errc() && end == text.data() + text.size() && number > 0)
        return "#///" + std::to_string(number);
    return text;
}
} // namespace

bool DevPanel::IsShown()
{
    // Reads the handle directly and not through Instance, so that asking does not create a panel.
    const DevPanel* existing = state.instance.Get();
    const DraggablePanel* slide = existing ? existing->panel.Get() : nullptr;
    return slide && slide->IsPanelShown();
}

void DevPanel::Connect(const engine::Instance& owner)
{
    TaskScreenEvents::sceneAsked.Subscribe(owner, [](TaskScreenEvents::Scene& scene)
                                           { scene.devPanelShown = IsShown(); });
}

DevPanel* DevPanel::Instance()
{
    if constexpr (!kDeveloperBuild) return nullptr;
    if (DevPanel* existing = state.instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("DevPanel");
    DevPanel& created = object.AddComponent<DevPanel>();
    // Set only after the DevPanel component has been added, so Awake must not rely on the slide
    // being there.
    created.panel = object.AddComponent<DraggablePanel>();
    return &created;
}

void DevPanel::DestroyInstance()
{
    if (DevPanel* existing = state.instance.Get()) existing->GetWorld().Destroy(existing->GetObject());
    // Reset at once, so that a following Instance call creates a new panel and does not hand out
    // the one being destroyed.
    state.instance.Reset();
}

void DevPanel::Awake()
{
    // A duplicate leaves before it registers or subscribes, so the first panel stays the instance
    // and missing keys are not reported twice.
    if (state.instance && state.instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    state.instance = *this;
    AudioControlBase::keyAudioMissing.Subscribe(*this,
                                                [](const std::string& keys)
                                                {
                                                    // Checked when a key is reported, not when
                                                    // subscribing, so the warnings follow the panel as
                                                    // it opens and closes.
                                                    if (IsShown())
                                                        Dbg::LogDevWarning(
                                                            "AudioKey " + keys + "  not found!",
                                                            "AudioKey not found!", "AudioKey", true);
                                                });
}

void DevPanel::CreatePanel()
{
    if (PelluviaController::IsDisableDevPanel)
    {
        // This destroys the object the method runs on, so no member may be used after it.
        DestroyInstance();
        return;
    }
    CreateObj(0.0f, {0.5f, 0.5f, 0.5f, 1.0f});
}

void DevPanel::CreateObj(float panelHeight, const engine::Color& color)
{
    DraggablePanel* slide = panel.Get();
    // panelSpr doubles as the mark of a built panel; without this test a second call would add
    // another collider and another set of controls.
    if (panelSpr || !slide) return;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    if (panelHeight == 0.0f) panelHeight = H * 0.8f;
    // Puts the top edge 3p below the top of the screen. With H = 100, p = 2 and a height of 80 the
    // centre is 50 - 6 - 40 = 4, and the top edge is 4 + 40 = 44.
    panelPosY = H / 2.0f - 3.0f * p - panelHeight / 2.0f;
    const engine::Vec2 size{W - 2.0f * p, panelHeight};

    // The safe-area set-up measures the screen again after every turn of the device.
    PelluviaController::screenHeightMeasured.Subscribe(*this, [this](float) { OnChangeOrient(); });

    auto& collider = GetObject().AddComponent<engine::BoxCollider>();
    collider.size = {size.x, size.y, 0.0f};
    collider.center = {0.0f, 0.0f, 1.0f};
    // The panel stays where it is (its own root object); it is not a child of itself.
    panelSpr =
        slide->CreateBaseObj(size, color, GetObject().Parent(), 0.0f, "developPanelSpr", false, true, 4);
    // The order matters: InitDragProper reads the slide's width, and the start position below
    // needs the hiddenPos it computes.
    slide->SetSize(size);
    InitDragProper();
    slide->SetAnimProp(slideSeconds, engine::Ease::OutQuart);
    GetObject().SetLocalPosition(slide->hiddenPos);
    slide->SetPanelShown(false);

    if (PelSprite* icon = PelSprite::CreateSpriteFromCollection(
            "btnSpr", &GetObject(), {6.0f * p, 6.0f * p}, "ButtonIconCollection", "gearIcon", false, true))
    {
        btnSpr = *icon;
        // The icon is centred on the panel's right edge. In the hidden position that edge lies on
        // the left edge of the screen, so half of the icon, 3p of its 6p, stays in view to be
        // tapped.
        icon->GetObject().SetLocalPosition({size.x / 2.0f, size.y / 2.0f - 3.0f * p, -1.5f});
        icon->SetColor({1.0f, 1.0f, 1.0f, bibleIconAlfaDef});
        // The tap area is a child with its own collider and button, so it moves with the icon, and
        // pausing the button leaves the picture alone.
        engine::Object& prot = GetWorld().CreateObject("devPanelIconProt", &icon->GetObject());
        prot.SetLocalPosition({0.0f, 0.0f, 1.0f});
        prot.AddComponent<engine::BoxCollider>().size = {6.0f * p, 6.0f * p, 0.5f};
        ButtonS& button = prot.AddComponent<ButtonS>();
        bibleIconBtn = button;
        button.SubscribeOnButtonClick(*this, ButtonS::IdHandler([this](int) { OnClickBibleIcon(); }));
    }

    // lpos is the running row position: it starts p below the top edge, and the steps that follow
    // lower it to the middle of the next row.
    engine::Vec3 lpos{0.0f, size.y / 2.0f - p, -3.0f};
    // If the flag is already stored as set, the handler runs during this call. The box is kept
    // because Update holds it in step with the setting.
    if (CheckBoxWithLabel* box = DevFlagCheckBox::AddSomeCheckBox(Settings::AutoTestFlag, &GetObject(), lpos,
                                                                  DevFlagCheckBox::OnToggleAutoTestCheckBox))
        checkBoxAutoTest = *box;
    DevFlagCheckBox::AddSomeCheckBox(Settings::AccelerateTestFlag, &GetObject(), lpos);
    DevFlagCheckBox::AddSomeCheckBox(Settings::AutoTestOnlyOneLessonFlag, &GetObject(), lpos);

    engine::Vec2 btnSize{0.8f * size.x, 5.0f * p};
    // lpos.y is still the centre of the last check box. If that box is 4p high, 2p of the 4p is
    // its lower half and 2p is the visible gap.
    lpos.y -= 4.0f * p + btnSize.y / 2.0f;
    if (ButtonS_UI* button = AddButton("Download All Lessons", btnSize, {0.0f, lpos.y, lpos.z}, 45))
    {
        btnDownloadAll = *button;
        button->SubscribeOnButtonClick(
            *this,
            ButtonS::IdHandler([this](int) { StartRoutine(Lesson::PredownloadAllAvailableLessonsIe()); }));
    }

    const engine::Vec2 fieldSize{0.65f * size.x, 3.0f * p};
    // Half of the button above, a gap of 2p and half of the field: 2.5p + 2p + 1.5p = 6p from
    // centre to centre.
    lpos.y -= btnSize.y / 2.0f + 2.0f * p + fieldSize.y / 2.0f;
    // A separate position, because AddInputText moves x along the row while lpos must keep the
    // row's height. The field ends up between -0.42 and 0.23 of the panel width, which leaves the
    // right side for "GoTo".
    engine::Vec3 fieldPos{-0.45f * size.x, lpos.y, lpos.z};
    AddInputText("", fieldSize.x, fieldSize.y, fieldPos, 20, "Deeplink", 0);
    if (ButtonS_UI* button = AddButton("GoTo", {8.0f * p, 4.0f * p}, {0.35f * size.x, lpos.y, -4.0f}, 45))
    {
        btnGoTo = *button;
        button->SubscribeOnButtonClick(*this, ButtonS::IdHandler([this](int) { OnClickGoTo(); }));
    }

    // Half the height of "GoTo", which at 4p is taller than the 3p field and so sets the lower
    // edge of this row.
    const float goToHalf = 2.0f * p;
    btnSize = {0.8f * size.x, 4.5f * p};
    lpos.y -= goToHalf + 2.0f * p + btnSize.y / 2.0f;
    if (ButtonS_UI* button = AddButton("Report a bug", btnSize, {0.0f, lpos.y, lpos.z}, 30))
    {
        btnReportBug = *button;
        button->SubscribeOnButtonClick(*this, ButtonS::IdHandler([this](int) { OnClickReportBug(); }));
    }
    // The buttons here have equal heights, so one full height plus the gap is the step: 4.5p + 2p
    // = 6.5p.
    lpos.y -= btnSize.y + 2.0f * p;
    if (ButtonS_UI* button = AddButton("Find broken bible ref", btnSize, {0.0f, lpos.y, lpos.z}, 45))
    {
        btnFindBibleRef = *button;
        button->SubscribeOnButtonClick(
            *this, ButtonS::IdHandler([this](int) { StartRoutine(Lesson::FindBrokenBiblRefIe()); }));
    }
    lpos.y -= btnSize.y + 2.0f * p;
    if (ButtonS_UI* button = AddButton("Test Encouragements", btnSize, {0.0f, lpos.y, lpos.z}, 45))
    {
        btnEncour = *button;
        button->SubscribeOnButtonClick(*this,
                                       ButtonS::IdHandler([this](int) { OnClickTestEncouragements(); }));
    }
    lpos.y -= btnSize.y / 2.0f + 2.0f * p;
    if (IPelText* label = UTextCreate::CreateUiTextGO(&GetObject(), "Label", false))
    {
        // A plain pointer, unlike the handles: it does not become null when the label is
        // destroyed, so the label must live as long as the panel uses it.
        labelTextE = label;
        label->Init({0.8f * size.x, 2.0f * p}, 10.0f, 35.0f, ColorUtils::white, u"", 4, {0.5f, 0.5f});
        label->Object().SetLocalPosition({0.0f, lpos.y, lpos.z});
    }

    // These names must match the ones given to the background and the icon when they were created
    // above.
    slide->SetDragTransfNames("developPanelSpr;btnSpr");
    slide->SubscribeOnChangeStatePanelEvent(*this, [this](DraggingHandler::StateOfShow changed)
                                            { OnStatePanel(static_cast<int>(changed)); });
    slide->SubscribeOnDragBeganEvent(*this, [this] { OnDragBegan(); });
    // The panel starts hidden, so its background is switched off and text input is paused until
    // the slide reports a change.
    SetPause(true);
}

ButtonS_UI* DevPanel::AddButton(std::string_view caption, engine::Vec2 size, engine::Vec3 pos, int fontMax)
{
    return ButtonS_UI::CreateButtonS(&GetObject(), pos, ButtonTypes::NoIcon, size, ButtonColors::Blue,
                                     caption, 0.0f, fontMax);
}

PelInputText* DevPanel::AddInputText(std::string_view text, float width, float height, engine::Vec3& lpos,
                                     int charsMax, std::string_view labelText, int idx)
{
    const float p = PelluviaController::padding;
    const float panelWidth = panel ? panel->Size().x : PelluviaController::ScreenWidth;
    // lpos.x comes in as the left start of the row, becomes the field's centre after a margin of
    // 3% of the panel width, and is left at the field's right edge for whatever follows.
    lpos.x += width / 2.0f + 0.03f * panelWidth;
    PelInputText* field =
        PelInputText::CreateNewObj("PelInputText", &GetObject(), {width, height}, lpos,
                                   static_cast<int>(engine::TextAlignment::UpperCenter), false, 24.0f, 0);
    if (!field) return nullptr;
    // The field hangs from its top edge: its middle goes on the row.
    field->GetObject().SetLocalPosition({lpos.x, lpos.y + height / 2.0f, lpos.z});
    field->SetCursorIdlePos({0.0f, 0.0f, 0.0f});
    field->SetCharCountMax(charsMax);
    field->SetText(engine::Utf::ToUtf16(text));
    // The index must differ between the fields of the panel, because OnSelectInputText uses it to
    // tell the selected field from the rest.
    field->SetIdx(idx);
    field->selectEffect = true;
    lpos.x += width / 2.0f;
    field->SetDummyText(engine::Utf::ToUtf16(Localization::Translate("InputDummyText", "en")));
    field->SubscribeOnSelect(*this, [this](int selected) { OnSelectInputText(selected); });
    if (IPelText* label = UTextCreate::CreateUiTextGO(&field->GetObject(), "Lable", false))
    {
        label->Init({width, 1.7f * p}, 10.0f, 25.0f, ColorUtils::white, engine::Utf::ToUtf16(labelText), 4, {0.5f, 0.5f});
        // Just above the field's top edge, so that it never covers the typed text.
        label->Object().SetLocalPosition({0.0f, 0.05f * p + 0.85f * p, -0.5f});
    }
    // The order counts: DeepLinkField returns the first entry, so the link field has to be added
    // before other fields.
    sunInputTexts.emplace_back(*field);
    return field;
}

PelInputText* DevPanel::DeepLinkField() const
{
    return sunInputTexts.empty() ? nullptr : sunInputTexts.front().Get();
}

void DevPanel::InitDragProper()
{
    DraggablePanel* slide = panel.Get();
    if (!slide) return;
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    const float width = slide->Size().x;
    const float z = PelluviaController::biblePanelPosZ - p / 2.0f;
    // Shown, the panel's left edge meets the screen's; hidden, its right edge does. With W = 100
    // and a width of 96 the centres are -2 and -98, so the panel covers -50 to 46 or -146 to -50.
    slide->shownPos = {width / 2.0f - W / 2.0f, panelPosY, z};
    slide->hiddenPos = {-W / 2.0f - width / 2.0f, panelPosY, z};
    // The share of the width is held between 0.3 and 0.5: a safeAspect of 0.6 gives 0.4 W, while
    // 0.8 would give 0.2 and is raised to 0.3 W.
    const float right = std::clamp(1.0f - PelluviaController::safeAspect, 0.3f, 0.5f) * W;
    slide->SetDragProperties(slide->shownPos, slide->hiddenPos, DirectionMode::Horizontal, 8.0f * p, 0.5f * p,
                             {12.0f * p, 0.0f, right, 0.0f});
}

void DevPanel::OnChangeOrient()
{
    DraggablePanel* slide = panel.Get();
    if (!slide || !panelSpr) return;
    // Recomputed before the panel is moved, since both branches below need the new hidden
    // position. The panel's size and panelPosY stay as CreateObj set them.
    InitDragProper();
    if (slide->IsPanelHidden())
        GetObject().SetLocalPosition(slide->hiddenPos);
    else
        slide->AnimToHidePanel(slideSeconds);
}

void DevPanel::OnSelectInputText(int idx)
{
    for (const auto& handle : sunInputTexts)
        if (PelInputText* field = handle.Get(); field && field->Idx() != idx) field->UnSelect();
}

void DevPanel::OnClickBibleIcon()
{
    if (DraggablePanel* slide = panel.Get()) slide->AnimToShowPanel(slideSeconds, false);
    // Paused so that further taps do not start the slide again; OnStatePanel resumes the button
    // once the panel is hidden.
    if (ButtonS* button = bibleIconBtn.Get()) button->SetIsPaused(true);
}

void DevPanel::OnDragBegan()
{
    // While paused the background is inactive, so it has to be switched on as the drag starts,
    // before the slide reports a new state.
    if (engine::Object* background = panelSpr.Get(); background && !background->ActiveSelf())
        background->SetActive(true);
}

void DevPanel::OnStatePanel(int panelState)
{
    // Ends the earlier fade first, or two routines would write the icon's alpha in turn. Showing
    // starts no new fade, so the icon then keeps the alpha it had reached.
    StopRoutine(dofadeCo);
    const auto closeInputDialog = []
    {
        if (InputDialog::isInstance())
            if (InputDialog* dialog = InputDialog::Instance()) dialog->HideAndDestroy(0.2f);
    };
    switch (static_cast<DraggingHandler::StateOfShow>(panelState))
    {
    case DraggingHandler::StateOfShow::Hidden:
        dofadeCo = StartRoutine(FadeIcon(0.0f, bibleIconAlfaDef, 0.4f));
        if (ButtonS* button = bibleIconBtn.Get()) button->SetIsPaused(false);
        SetPause(true);
        // Hiding the panel by whatever route, "GoTo" and "Report a bug" included, therefore also
        // ends the encouragement test.
        StopTestEncour();
        break;
    case DraggingHandler::StateOfShow::Showing:
        SetPause(false);
        closeInputDialog();
        break;
    case DraggingHandler::StateOfShow::Shown:
        dofadeCo = StartRoutine(FadeIcon(1.0f, bibleIconAlfaShown, 0.8f));
        SetPause(false);
        closeInputDialog();
        break;
    default:
        break;
    }
}

void DevPanel::SetPause(bool value)
{
    isPause = value;
    // The background should be active exactly when not paused, so being equal to value means it is
    // in the wrong state; otherwise nothing is touched.
    if (engine::Object* background = panelSpr.Get(); background && background->ActiveSelf() == value)
        background->SetActive(!value);
}

void DevPanel::OnClickGoTo()
{
    const PelInputText* field = DeepLinkField();
    // Without a field the link is empty, and it is still raised and remembered.
    const std::string link = LinkFromField(field ? engine::Utf::ToUtf8(field->Text()) : std::string());
    deepLinkGotoRequested.Raise(link);
    // Stored after the signal, so a subscriber that reads DeeplinkTextPrev while handling it still
    // gets the link before this one.
    state.deeplinkTextPrev = link;
    if (DraggablePanel* slide = panel.Get()) slide->AnimToHidePanel(slideSeconds);
}

void DevPanel::OnClickReportBug()
{
    if (InputDialog::isInstance()) return;
    // The panel is sent away before the dialog is requested, because OnStatePanel closes an open
    // dialog when the panel is showing or shown.
    if (DraggablePanel* slide = panel.Get()) slide->AnimToHidePanel(slideSeconds);
    RewardSequenceEvents::ReportRequest request;
    request.size = {0.9f * PelluviaController::ScreenWidth, 0.7f * PelluviaController::ScreenHeight};
    request.position = {0.0f, 0.0f, PelluviaController::inputDialogPosZ};
    request.title = Localization::Translate("ReportBug");
    request.okCaption = Localization::Translate("Send");
    request.reportType = "BugReport";
    RewardSequenceEvents::reportDialogRequested.Raise(request);
}

void DevPanel::OnClickTestEncouragements()
{
    if (TestEncouragementsCo.IsRunning())
    {
        StopTestEncour();
        return;
    }
    TestEncouragementsCo = StartRoutine(TestEncouragements());
    if (ButtonS_UI* button = btnEncour.Get()) button->SetButtonCaptionText("Stop Test Encour");
}

void DevPanel::StopTestEncour()
{
    // Also reached on hiding when no test is running, so it has to work with an empty handle and
    // with parts that are gone.
    StopRoutine(TestEncouragementsCo);
    TestEncouragementsCo = {};
    if (labelTextE) labelTextE->SetText(std::string_view());
    if (ButtonS_UI* button = btnEncour.Get()) button->SetButtonCaptionText("Test Encouragements");
}

engine::Routine DevPanel::TestEncouragements()
{
    if (labelTextE) labelTextE->SetText(std::string_view("Running..."));
    // Copies, because the routine is suspended between voices and the shared lists could change in
    // the meantime.
    const std::vector<std::string> keys = EncourageData::state.encourageTextsKeys;
    const std::vector<std::u16string> texts = EncourageData::state.encourageTexts;
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        if (keys[i].empty()) continue;
        // Texts belong to keys by index; a key beyond the end of the texts is shown by its own
        // name.
        const std::string text = i < texts.size() ? engine::Utf::ToUtf8(texts[i]) : keys[i];
        Dbg::LogShowOnScreen("===> Text: " + text + "  ", Dbg::Green);
        // The voice plays on the lesson scene; nothing reports its end, so each voice gets the
        // pause after it.
        EncourageData::PlayNextEncouragement({keys[i]}, 0.0f, true);
        co_await engine::WaitSeconds(1.0f);
        // The same key once more with the "[g]" prefix, so a key takes two seconds: three
        // non-empty keys need 6 s, plus 2 s for "Finished!".
        EncourageData::PlayNextEncouragement({"[g]" + keys[i]}, 0.0f, true);
        co_await engine::WaitSeconds(1.0f);
    }
    if (labelTextE) labelTextE->SetText(std::string_view("Finished!"));
    co_await engine::WaitSeconds(2.0f);
    if (labelTextE) labelTextE->SetText(std::string_view());
    // A test that runs to its end does not pass through StopTestEncour, so it clears the label and
    // restores the caption itself.
    if (ButtonS_UI* button = btnEncour.Get()) button->SetButtonCaptionText("Test Encouragements");
}

engine::Routine DevPanel::FadeIcon(float delay, float alpha, float duration)
{
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);
    PelSprite* icon = btnSpr.Get();
    if (!icon) co_return;
    // Starts from the present alpha, so a fade that was cut short continues without a jump: from
    // 0.45 towards 0.7 the icon is at 0.575 halfway.
    const float from = icon->Color().a;
    float elapsed = 0.0f;
    while (elapsed < duration)
    {
        co_await engine::NextFrame();
        elapsed += static_cast<float>(GetWorld().GetTime().deltaTime);
        // Looked up again after each wait, since the icon may have been destroyed in between. The
        // min makes the last step land on alpha even when the frame overshoots the duration.
        if (PelSprite* live = btnSpr.Get())
            live->SetColor({1.0f, 1.0f, 1.0f, from + (alpha - from) * std::min(elapsed / duration, 1.0f)});
    }
}

bool DevPanel::IsBuilt() const
{
    return static_cast<bool>(panelSpr);
}

CheckBoxWithLabel* DevPanel::CheckBoxAutoTest() const
{
    return checkBoxAutoTest.Get();
}

ButtonS_UI* DevPanel::EncouragementButton() const
{
    return btnEncour.Get();
}

float DevPanel::BibleIconAlfa() const
{
    const PelSprite* icon = btnSpr.Get();
    return icon ? icon->Color().a : 0.0f;
}

void DevPanel::SetBibleIconAlfa(float value)
{
    if (PelSprite* icon = btnSpr.Get()) icon->SetColor({1.0f, 1.0f, 1.0f, std::clamp(value, 0.0f, 1.0f)});
}

engine::Vec3 DevPanel::BibleIconPos() const
{
    const PelSprite* icon = btnSpr.Get();
    return icon ? icon->GetObject().Position() : engine::Vec3(0.0f);
}

void DevPanel::CleanAllObjects()
{
    if (engine::Object* objects = PelluviaController::oObjects.Get())
    {
        // The pointers are collected first, so that destroying a child cannot disturb the list
        // being walked.
        std::vector<engine::Object*> children;
        for (const auto& child : objects->Children())
            children.push_back(child.get());
        for (engine::Object* child : children)
            GetWorld().Destroy(*child);
    }
}

void DevPanel::Update()
{
    DraggablePanel* slide = panel.Get();
    if (!slide || !panelSpr) return;
    // Runs even while paused, because a drag must be able to pull the hidden panel out.
    if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        slide->DragController(camera->ScreenToWorldPoint(InputS::mousePosition()));
    // In step with the test; the change runs the box's handler as a tap would.
    if (CheckBoxWithLabel* box = checkBoxAutoTest.Get(); box && box->IsCkecked() != Settings::AutoTest())
    {
        if (Settings::AutoTest())
            box->Check();
        else
            box->Uncheck();
    }
    // Pausing holds back only the text input below; the drag and the check box above stay live.
    if (isPause) return;
    for (const auto& handle : sunInputTexts)
        if (PelInputText* field = handle.Get(); field && field->IsSelected()) field->UpdateInputText();
}

} // namespace pelluvia
