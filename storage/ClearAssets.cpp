#include "storage/ClearAssets.h"

#include "app/Dbg.h"
#include "app/Main.h"
#include "app/ProgressIndicator.h"
#include "content/Lesson.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/toolkit/ColorUtils.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/ButtonS_UI.h"
#include "ui/DialogM.h"
#include "ui/IPelText.h"
#include "ui/PelSprite.h"
#include "ui/PelText.h"
#include "ui/ToggleS.h"
#include "ui/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/text/Culture.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

namespace
{

constexpr std::string_view askKey = "ask_about_clear_assets";
constexpr std::string_view autoClearFlag = "clear_cache_auto";

engine::Color ThemeColor(PelluviaController::PelluviaColors role)
{
    const auto it = ColorUtils::pelluviaColors.find(role);
    return it != ColorUtils::pelluviaColors.end() ? it->second : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

int AskedBefore()
{
    const engine::Preferences* store = Settings::Store();
    return store ? store->GetInt(askKey, 0) : 0;
}

void MarkAsked()
{
    if (engine::Preferences* store = Settings::Store()) store->SetInt(askKey, 1);
}

// Every "10" that stands alone as a number becomes the count: "100" or "2010" stay as they are.
std::string WithCount(std::string text, int count)
{
    const std::string value = std::to_string(count);
    const auto isDigit = [&text](std::size_t at)
    { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    for (std::size_t at = text.find("10"); at != std::string::npos; at = text.find("10", at))
    {
        if ((at > 0 && isDigit(at - 1)) || isDigit(at + 2))
        {
            at += 2;
            continue;
        }
        text.replace(at, 2, value);
        at += value.size();
    }
    for (std::size_t at = text.find('~'); at != std::string::npos; at = text.find('~', at + 2))
        text.replace(at, 1, "\n\n");
    return text;
}

engine::Object* AddText(engine::Object& parent, std::string name, std::string_view text, float width,
                        float height, float y, float fontMax, float fontMin)
{
    IPelText* label = UTextCreate::CreateUiTextGO(&parent, std::move(name), false);
    if (!label) return nullptr;
    label->SetTextContainerSize({width, height});
    if (fontMin > 0.0f)
        label->FontSize(fontMax, fontMin);
    else
        label->FontSize(fontMax);
    label->SetColor(ThemeColor(PelluviaController::PelluviaColors::TextDefault));
    label->SetText(text);
    label->Object().SetLocalPosition({0.0f, y - height / 2.0f, -1.0f});
    return &label->Object();
}

} // namespace

ClearAssets* ClearAssets::CreateInstance(engine::Object* parent)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    return &world->CreateObject("ClearAssets", parent).AddComponent<ClearAssets>();
}

std::string ClearAssets::ConvertToMB(float bytes)
{
    return engine::Culture::FormatFixed(static_cast<double>(bytes) / 1048576.0, 1) + " " +
           Localization::Translate("Megabyte");
}

int ClearAssets::CheckIfNeedClearLessonAssets(float freeSpaceTreshold, float ageTreshold)
{
    if (!Settings::HasFlag(autoClearFlag)) return 0;
    const std::int64_t free = Storage::FreeSpace();
    if (free == Storage::NO_INFORMATION_AVAILABLE) return 0;
    if (static_cast<float>(free / 1048576) >= freeSpaceTreshold) return 0;
    const std::vector<std::int32_t> old = Lesson::GetOldLessons(ageTreshold, Lesson::currentNumber, true);
    for (const std::int32_t number : old)
        Lesson::ClearLessonAssets(number);
    if (!old.empty())
        Dbg::Log("Auto-cleared " + std::to_string(old.size()) + " lessons, " +
                 engine::Culture::FormatFixed(static_cast<double>(free) / 1048576.0, 1) + " MB were free.");
    return static_cast<int>(old.size());
}

void ClearAssets::CheckIfNeedAskClearAssets()
{
    const std::int64_t free = Storage::FreeSpace();
    if (free == Storage::NO_INFORMATION_AVAILABLE || AskedBefore() != 0) return;
    const int count = Lesson::DownloadedCount();
    const double freeGiB = static_cast<double>(free) / 1073741824.0;
    const bool ask = (count >= 21 && freeGiB < 1.0) || (count >= 11 && freeGiB < 0.5) ||
                     (count >= 6 && freeGiB < 0.12) ||
                     count > Features::GetInt("dwnldedLsnCntForAskClrAssets", 50) ||
                     (Main::DaysSinceInstall() >= 15 && count >= 6);
    if (!ask) return;
    DialogM::Show("info", Localization::Translate("ClearDiskTitle"),
                  WithCount(Localization::Translate("DownloadedMoreThan"), count),
                  {Localization::Translate("YES"), Localization::Translate("NO")}, true);
    DialogM::SubscribeToButtonClick(
        [](int id)
        {
            DialogM::UnSubscribeToButtonClick();
            if (id != 0) return;
            if (ClearAssets* panel = CreateInstance(PelluviaController::objectsTrf.Get()))
                panel->ShowClearCacheDialog();
        });
    MarkAsked();
}

// ==== the panel ====

void ClearAssets::ShowClearCacheDialog()
{
    if (state != PanelState::Hidden) return;
    MarkAsked();
    captionPrefix = Localization::Translate("Clear") + " ";
    BuildPanel();
    engine::Object* panelObject = panel.Get();
    if (!panelObject) return;
    state = PanelState::SlidingIn;
    GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .LocalMoveY(*panelObject, panelHeight / 2.0f, 0.3f)
        .OnComplete([this] { OnArrived(); });
}

void ClearAssets::BuildPanel()
{
    const float pad = padding;
    const float width = ScreenWidth * 0.9f;
    const float z = dialogPosZ + 10.0f;
    panelHeight = ScreenHeight * 0.8f;
    engine::Object* panelObject = TaskUtils::CreateCustomPanel(
        &GetObject(), 0.0f, ScreenHeight + panelHeight / 2.0f, z, width, panelHeight, "panelCircle", true);
    if (!panelObject) return;
    panel = panelObject;
    overlay = TaskUtils::OverlayFadeIn(&GetObject(), z + 1.0f, 0.4f, 0.5f);

    const float textWidth = width * 0.8f;
    float y = -2.0f * pad;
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
            ButtonColors::Blue, captionPrefix + ConvertToMB(0.0f), 0.0f, 45.0f);
        if (!button) return engine::Handle<ButtonS_UI>();
        button->id = id;
        button->GetObject().SetLocalScale(nearZeroVector);
        button->SubscribeOnButtonClick(
            [this, onlyCompleted](int)
            {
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
    const bool autoOn = Settings::HasFlag(autoClearFlag);
    const float toggleTop = place(1.5f * pad);
    if (ToggleS* created = ToggleS::Create(panelObject, 0.0f, toggleTop - 0.75f * pad, -1.0f, 0.0f, 0.0f,
                                           autoOn ? ToggleS::States::On : ToggleS::States::Off))
    {
        toggle = created;
        created->DefineColors(ThemeColor(PelluviaColors::ColdBrown), engine::Color{},
                              ThemeColor(PelluviaColors::Blue), engine::Color{});
        created->OnToggling = [this](ToggleS::States value)
        {
            if (IPelText* text = Note3())
                text->SetColor(ThemeColor(value == ToggleS::States::On ? PelluviaColors::TextDefault
                                                                       : PelluviaColors::TextDisabled));
        };
        created->GetObject().SetActive(false);
    }
    if (IPelText* text = Note3())
        text->SetColor(ThemeColor(autoOn ? PelluviaColors::TextDefault : PelluviaColors::TextDisabled));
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
                                               ThemeColor(PelluviaColors::ProgressIndicator),
                                               ThemeColor(PelluviaColors::ProgressBack), false);
    waitText = AddText(*panelObject, "waitText", Localization::Translate("CalcDataSize"), textWidth, 40.0f,
                       middle + 25.0f + pad + 40.0f, 27.0f, 22.0f);

    panelHeight = -toggleTop + 1.5f * pad + 5.0f * pad;
    hiddenY = ScreenHeight + panelHeight / 2.0f;
    if (auto* sprite = panelObject->GetComponent<PelSprite>()) sprite->SetSize({width, panelHeight});
    engine::Vec3 position = panelObject->LocalPosition();
    position.y = hiddenY;
    panelObject->SetLocalPosition(position);
}

ButtonS_UI* ClearAssets::ClearAllButton() const
{
    return clearAllButton.Get();
}

ButtonS_UI* ClearAssets::ClearCompletedButton() const
{
    return clearCompletedButton.Get();
}

ButtonS_UI* ClearAssets::CloseButton() const
{
    return closeButton.Get();
}

ToggleS* ClearAssets::AutoClearToggle() const
{
    return toggle.Get();
}

IPelText* ClearAssets::Note3() const
{
    engine::Object* object = note3.Get();
    return object ? object->GetComponent<PelText>() : nullptr;
}

void ClearAssets::OnArrived()
{
    if (state != PanelState::SlidingIn) return;
    if (ButtonS_UI* close = closeButton.Get())
        GetWorld().GetOrAddSystem<engine::TweenManager>().Scale(close->GetObject(), 1.0f, 0.3f);
    state = PanelState::Computing;
    running = StartRoutine(Lesson::GetLessonsAssetsSizesIE(
        [this](float step)
        {
            if (ProgressIndicator* bar = progress.Get()) bar->SetProgress(step * 100.0f, true);
        },
        [this](std::int64_t total, std::int64_t completed) { OnSizes(total, completed); }));
}

void ClearAssets::OnSizes(std::int64_t total, std::int64_t completed)
{
    totalBytes = total;
    completedBytes = completed;
    if (ProgressIndicator* bar = progress.Get()) bar->GetObject().SetActive(false);
    if (engine::Object* text = waitText.Get()) text->SetActive(false);
    ShowContent(true);
    SetCaptions();
    state = PanelState::Ready;
}

void ClearAssets::ShowContent(bool value)
{
    for (const auto& object : {note1, note2, note3})
        if (engine::Object* shown = object.Get()) shown->SetActive(value);
    for (ButtonS_UI* button : {clearAllButton.Get(), clearCompletedButton.Get()})
        if (button) button->GetObject().SetLocalScale(engine::Vec3(value ? 1.0f : nearZeroVector.x));
    if (ToggleS* created = toggle.Get()) created->GetObject().SetActive(value);
}

void ClearAssets::SetCaptions()
{
    if (ButtonS_UI* button = clearAllButton.Get())
        button->SetButtonCaptionText(captionPrefix + ConvertToMB(static_cast<float>(totalBytes)));
    if (ButtonS_UI* button = clearCompletedButton.Get())
        button->SetButtonCaptionText(captionPrefix + ConvertToMB(static_cast<float>(completedBytes)));
}

void ClearAssets::RefreshCaptionsFromSizeTable()
{
    totalBytes = Lesson::GetAllLessonsSizeFromDict(false);
    completedBytes = Lesson::GetAllLessonsSizeFromDict(true);
    SetCaptions();
}

void ClearAssets::StartClearing(bool onlyCompleted)
{
    state = PanelState::Clearing;
    running = StartRoutine(Lesson::ClearAllLessonsAssetsIE([this](float) { RefreshCaptionsFromSizeTable(); },
                                                           [this](std::int64_t)
                                                           {
                                                               RefreshCaptionsFromSizeTable();
                                                               state = PanelState::Ready;
                                                           },
                                                           onlyCompleted, true));
}

void ClearAssets::Close()
{
    if (state == PanelState::Closing || state == PanelState::Hidden) return;
    running.Stop();
    if (const ToggleS* created = toggle.Get())
        Settings::SetFlag(autoClearFlag, created->State() == ToggleS::States::On);
    state = PanelState::Closing;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (engine::Object* panelObject = panel.Get())
        tweens.LocalMoveY(*panelObject, hiddenY, 0.3f)
            .OnComplete([this] { GetWorld().Destroy(GetObject()); });
    else
        GetWorld().Destroy(GetObject());
    TaskUtils::OverlayFadeOut(overlay.Get(), 0.2f, nullptr);
}

void ClearAssets::OnDestroy()
{
    running.Stop();
}

} // namespace pelluvia
