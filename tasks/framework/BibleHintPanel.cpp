#include "tasks/framework/BibleHintPanel.h"

#include "app/AppRoot.h"
#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "settings/Localization.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "ui/IPelText.h"
#include "ui/PelSprite.h"
#include "ui/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

namespace pelluvia
{

namespace
{

std::u16string Trim(std::u16string_view s)
{
    const auto blank = [](char16_t c)
    { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == 0xA0; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return std::u16string(s.substr(b, e - b));
}

int NonEmptyLines(std::u16string_view text)
{
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        if (end > start) ++lines;
        start = end + 1;
    }
    return lines;
}

// No-break spaces become spaces and the typographic hyphen a hyphen-minus.
std::u16string NormalizeReference(std::u16string_view reference)
{
    std::u16string out(reference);
    for (char16_t& c : out)
    {
        if (c == 0xA0)
            c = u' ';
        else if (c == 0x2010 || c == 0x2011)
            c = u'-';
    }
    return out;
}

// The part of a hint text before its reference in braces, trimmed.
std::u16string SearchText(std::u16string_view s)
{
    const std::size_t brace = s.find(u'{');
    if (brace == std::u16string_view::npos) return std::u16string(s);
    if (brace == 0) return u"";
    return Trim(s.substr(0, brace));
}

bool IsWordChar(char16_t c)
{
    return std::iswalpha(static_cast<wint_t>(c)) || c == u' ' || c == 0xA0 || c == 0x200A || c == u'\'' ||
           c == 0x2019;
}

std::u16string Heading(std::string_view key)
{
    // The heading colour: the default text colour at alpha 0.75.
    return u"***~2A2A2ABF~" + engine::Utf::ToUtf16(Localization::Translate(key)) + u":\n";
}

} // namespace

BibleHintPanel* BibleHintPanel::Instance()
{
    if (BibleHintPanel* panel = instance.Get()) return panel;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& obj = world->CreateObject("BibleHintPanel", PelluviaController::objectsTrf.Get());
    BibleHintPanel& panel = obj.AddComponent<BibleHintPanel>();
    instance = &panel;
    return &panel;
}

bool BibleHintPanel::IsInstance()
{
    return static_cast<bool>(instance);
}

void BibleHintPanel::DestroyInstance()
{
    if (BibleHintPanel* panel = instance.Get()) panel->GetWorld().DestroyImmediate(panel->GetObject());
    instance = nullptr;
}

void BibleHintPanel::OnDestroy()
{
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio4BibleHint.Get()) voice->StopAudio();
    if (instance.Get() == this) instance = nullptr;
}

void BibleHintPanel::CreateObj(engine::Object* parentTrf, float posY, float height,
                               const engine::Color& backgrdColor, int panelFlags, float answerAreaHeight)
{
    if (panelSpr) return;
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    flags = panelFlags;
    answerStrip = answerAreaHeight;
    defaultPanelPosY = posY;
    defaultSize = size = {w - 2 * p, height};
    engine::Object& root = GetObject();
    if (parentTrf) root.SetParent(parentTrf, false);
    root.AddComponent<engine::BoxCollider>().size = {size.x, size.y, 0};

    const float b = PelluviaController::GetNaviBarHeight();
    const float a = answerStrip > 0.0f ? answerStrip : 200.0f;
    extendedSize = {size.x, h - b - p - a};

    // Nine-sliced, so the corners keep their round at any panel size.
    PelSprite* sprite = PelSprite::CreateSpriteFromCollection(
        "biblePanelSpr", &root, size, "ButtonIconCollection", "circleR40", false, true, 0.5f, 0.3f);
    if (sprite) sprite->SetColor(backgrdColor);
    panelSpr = sprite;

    bibleIconSize = 4.5f * p;
    PelSprite* icon = PelSprite::CreateSpriteFromTexture(
        "buttonBibleSpr", &root, {bibleIconSize, bibleIconSize}, "Textures/bible_hint", false, true,
        engine::Vec4{0.0f}, false, engine::Anchor::MiddleCenter, false);
    if (icon)
    {
        icon->GetObject().SetLocalEulerAngles({0, 0, 24});
        bibleIconSpr = icon;
    }

    if (sprite)
    {
        textView = UTextCreate::CreateUiTextGO(&sprite->GetObject(), "BibleText", false);
        if (textView) textView->FontSize(30, 20);
    }
    if (flags & LessonTitle)
    {
        const auto lesson = currTask ? currTask->lesson.lock() : nullptr;
        if (lesson) CreateTitle(lesson->title, lesson->iconPath);
    }
    Place();
    const float z = PelluviaController::biblePanelPosZ;
    const float k = std::clamp(1.0f - 1.5f * PelluviaController::safeAspect, 0.15f, 0.2f);
    // The panel waits beyond the right edge and slides in from there.
    SetDragProperties({0, defaultPanelPosY, z}, {w / 2 + size.x / 2, defaultPanelPosY, z},
                      DirectionMode::Horizontal, 8 * p, 0.5f * p, engine::Vec4{12 * p, 0, k * w, 0});
    SetAnimProp(slideDuration, engine::Ease::OutQuart);
    root.SetLocalPosition({w / 2 + size.x / 2, defaultPanelPosY, z});
    SubscribeOnChangeStatePanelEvent(*this, [this](StateOfShow value) { OnStateChanged(value); });
    isPause = true;
}

void BibleHintPanel::CreateTitle(std::u16string_view caption, const std::string& iconPath)
{
    PelSprite* sprite = panelSpr.Get();
    if (!sprite) return;
    const float p = PelluviaController::padding;
    const float tw = size.x - 2 * p;
    constexpr float iconSide = 63.0f;
    const bool withIcon = !iconPath.empty();
    engine::Object& row = sprite->GetObject().GetWorld().CreateObject("Title");
    row.SetParent(&sprite->GetObject(), false);
    row.SetLocalPosition({0, (size.y - titleHeight) / 2, -10});
    titleRow = row;
    IPelText* text = UTextCreate::CreateUiTextGO(&row, "TitleText", false);
    if (text)
    {
        text->SetTextContainerSize({withIcon ? tw - iconSide - 4 * p : tw, titleHeight});
        text->FontSize(35, 26);
        const auto color = ColorUtils::pelluviaColors.find(PelluviaColors::TextDefault);
        if (color != ColorUtils::pelluviaColors.end()) text->SetColor(color->second);
        // 3 middle left beside the icon, 4 middle centre alone.
        text->SetAlignment(withIcon ? 3 : 4);
        text->Object().SetLocalPosition({withIcon ? iconSide / 2 + 2 * p : 0.0f, -0.25f * p, -1});
        text->SetText(caption);
    }
    if (!withIcon) return;
    const engine::Handle<engine::Object> rowHandle = row;
    Storage::GetTexture(
        iconPath,
        [rowHandle, tw, p](std::shared_ptr<engine::Texture> texture)
        {
            // The panel may be gone by the time the picture arrives.
            engine::Object* target = rowHandle.Get();
            if (!target || !texture) return;
            PelSprite* icon = PelSprite::CreateSpriteFromTexture("icon", target, {iconSide, iconSide},
                                                                 texture, false, false, 0.27f);
            if (icon) icon->GetObject().SetLocalPosition({(iconSide - tw) / 2 + 2 * p, -0.25f * p, -2});
        });
}

void BibleHintPanel::Place()
{
    const float p = PelluviaController::padding;
    const float c = 2.5f * p;
    if (PelSprite* sprite = panelSpr.Get()) sprite->SetSize(size);
    if (auto* collider = GetObject().GetComponent<engine::BoxCollider>())
        collider->size = {size.x, size.y, 0};
    if (PelSprite* icon = bibleIconSpr.Get())
    {
        const float x = state == StateOfShow::Hidden || state == StateOfShow::Hiding
                            ? -size.x / 2 - bibleIconShiftXpos * bibleIconSize
                            : -size.x / 2;
        icon->GetObject().SetLocalPosition({x, size.y / 2 - bibleIconSize / 2 - p, -5});
    }
    if (engine::Object* row = titleRow.Get()) row->SetLocalPosition({0, (size.y - titleHeight) / 2, -10});
    if (textView)
    {
        const float textHeight = size.y - p - resizeBtnHeight - ((flags & LessonTitle) ? titleHeight : 0.0f);
        textView->SetTextContainerSize({size.x - 2 * c, textHeight});
        textView->Object().SetLocalPosition({0, 0, -1});
    }
}

void BibleHintPanel::SetSize(engine::Vec2 value)
{
    size = value;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float a = answerStrip > 0.0f ? answerStrip + 0.1f * p : 0.5f * p;
    const engine::Vec3 at = GetObject().LocalPosition();
    const float y = h / 2 - a - size.y / 2;
    const float w = PelluviaController::ScreenWidth;
    const float k = std::clamp(1.0f - 1.5f * PelluviaController::safeAspect, 0.15f, 0.2f);
    SetDragProperties({0, y, at.z}, {w / 2 + size.x / 2, y, at.z}, DirectionMode::Horizontal, 8 * p, 0.5f * p,
                      engine::Vec4{12 * p, 0, k * w, 0});
    GetObject().SetLocalPosition({at.x, y, at.z});
    Place();
}

void BibleHintPanel::ResizePanel(SizeState newState)
{
    if (newState == sizeState) return;
    sizeState = newState;
    SetSize(sizeState == SizeState::Extend ? extendedSize : defaultSize);
}

void BibleHintPanel::OnStateChanged(StateOfShow value)
{
    switch (value)
    {
    case StateOfShow::Showing:
        if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
        SetPause(false);
        break;
    case StateOfShow::Shown:
        SetPause(false);
        showTime = static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
        wasHidden = false;
        sendStat = true;
        break;
    case StateOfShow::Hiding:
        ResizePanel(SizeState::Compact);
        break;
    case StateOfShow::Hidden:
        SetPause(true);
        SendStat("panelSwipeOut");
        openReasonTag = "";
        wasHidden = true;
        break;
    default:
        break;
    }
    Place();
}

void BibleHintPanel::ShowPanel(float duration)
{
    AnimToShowPanel(duration);
}

void BibleHintPanel::HidePanel(float duration)
{
    AnimToHidePanel(duration);
}

void BibleHintPanel::EnableBibleIcon(bool enable)
{
    iconEnabled = enable;
    PelSprite* icon = bibleIconSpr.Get();
    if (!icon) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    tweens.Kill(*icon);
    engine::Color color = icon->Color();
    if (!enable)
    {
        color.a = 0.0f;
        icon->SetColor(color);
        return;
    }
    tweens.To<engine::Color>(
        *icon, [icon] { return icon->Color(); }, [icon](engine::Color value) { icon->SetColor(value); },
        engine::Color{color.r, color.g, color.b, 1.0f}, 0.5f);
}

engine::Vec3 BibleHintPanel::BibleIconPos() const
{
    const PelSprite* icon = bibleIconSpr.Get();
    return icon ? icon->GetObject().Position() : engine::Vec3{0.0f};
}

engine::Rect BibleHintPanel::GetBibleIconLeftEdgePos() const
{
    const float w = PelluviaController::ScreenWidth;
    const engine::Vec3 icon = BibleIconPos();
    return engine::Rect{w / 2 - (0.5f + bibleIconShiftXpos) * bibleIconSize, icon.y, bibleIconSize,
                        bibleIconSize};
}

void BibleHintPanel::SetPause(bool value)
{
    if (isPause == value) return;
    isPause = value;
    if (PelSprite* sprite = panelSpr.Get()) sprite->GetObject().SetActive(!value);
}

void BibleHintPanel::OnBibleIconClick()
{
    openReasonTag = "pullTab";
    ShowPanel(slideDuration);
}

void BibleHintPanel::OnCloseClick()
{
    SendStat("panelClose");
    HidePanel(slideDuration);
}

void BibleHintPanel::OnNaviButton(std::string_view buttonTypeName)
{
    if (state == StateOfShow::Shown) SendStat("navigation:" + std::string(buttonTypeName));
}

void BibleHintPanel::SendStat(std::string_view exitReason)
{
    if (!sendStat) return;
    const auto lesson = currTask ? currTask->lesson.lock() : nullptr;
    if (!lesson) return;
    sendStat = false;
    int words = 0;
    bool inWord = false;
    for (char16_t c : txt)
    {
        const bool letter = c != u' ' && c != u'\n';
        if (letter && !inWord) ++words;
        inWord = letter;
    }
    AnalyticsClient::Properties properties{
        {"lessonID", std::to_string(lesson->number)},
        {"themeTag", Lesson::catalogue.currentTag},
        {"wordsCount", words},
    };
    if (!lesson->GetMRIdString().empty()) properties.emplace_back("mrLessonID", lesson->GetMRIdString());
    if (!openReasonTag.empty()) properties.emplace_back("openReason", openReasonTag);
    if (!exitReason.empty()) properties.emplace_back("exitReason", std::string(exitReason));
    if (showTime >= 0.0f)
        properties.emplace_back("displayTime",
                                static_cast<double>(GetWorld().GetTime().RealtimeSinceStartup() - showTime));
    AppRoot::SendEvent("biblePanel", std::move(properties));
}

void BibleHintPanel::AppendVerses(const std::vector<BibleVerse>& verses, int& lines, int& nonEmpty)
{
    for (const BibleVerse& verse : verses)
    {
        if (Trim(verse.text).empty()) continue;
        ++nonEmpty;
        if (!verse.reference.empty()) txt += u">##" + verse.reference + u"\n";
        txt += verse.text + u"\n";
        bibleParts.push_back(BiblePart{verse.id, lines, verse.audioPath, verse.reference});
        lines += NonEmptyLines(verse.text);
    }
}

void BibleHintPanel::SetBibleTexts(const std::vector<BibleVerse>& bibleTexts,
                                   const std::vector<BibleVerse>& keyVerses,
                                   std::u16string_view textForSearch, std::u16string_view refForSearch)
{
    txt.clear();
    txtForHighlight.clear();
    int lines = 0;
    int nonEmpty = 0;
    bibleParts.clear();
    if (!keyVerses.empty())
    {
        txt += Heading("KeyVerse");
        AppendVerses(keyVerses, lines, nonEmpty);
    }
    const std::size_t before = txt.size();
    std::u16string story;
    std::swap(story, txt);
    AppendVerses(bibleTexts, lines, nonEmpty);
    std::u16string verses;
    std::swap(verses, txt);
    txt = story;
    if (!Trim(verses).empty())
    {
        if (before > 0) txt += Heading("BibleStory2");
        txt += verses;
    }

    txtForHighlight = std::u16string(textForSearch);
    std::u16string matchedReference;
    std::u16string matchedText;
    if (currTask && !refForSearch.empty())
    {
        const std::u16string wanted = NormalizeReference(refForSearch);
        for (const auto& hint : currTask->hintsProp)
        {
            if (hint.name != HintsPanel::HintButtonName::BibleHint || hint.text.empty()) continue;
            if (NormalizeReference(hint.bibleReference) != wanted) continue;
            txtForHighlight = SearchText(hint.text);
            voStart = hint.voStart;
            voEnd = hint.voEnd;
            matchedReference = hint.bibleReference;
            matchedText = hint.text;
        }
    }
    txtForHighlight = Trim(txtForHighlight);
    if (!txtForHighlight.empty())
    {
        std::vector<std::u16string> words;
        std::u16string word;
        for (char16_t c : txtForHighlight)
        {
            if (!IsWordChar(c)) continue;
            if (c == u' ' || c == 0xA0 || c == 0x200A)
            {
                if (!word.empty()) words.push_back(word);
                word.clear();
            }
            else
                word.push_back(c);
        }
        if (!word.empty()) words.push_back(word);
        std::size_t position = 0;
        int found = 0;
        for (const std::u16string& w : words)
        {
            const std::size_t at = txt.find(w, position);
            if (at == std::u16string::npos) continue;
            ++found;
            position = at;
        }
        std::u16string reduced;
        for (char16_t c : matchedReference)
            if (std::iswalpha(static_cast<wint_t>(c)) || c == u' ') reduced.push_back(c);
        reduced = Trim(reduced);
        const bool referenceFound = std::any_of(
            bibleParts.begin(), bibleParts.end(),
            [&](const BiblePart& part)
            { return !part.reference.empty() && part.reference.find(reduced) != std::u16string::npos; });
        if (words.empty() || static_cast<float>(found) / static_cast<float>(words.size()) < 0.7f ||
            !referenceFound)
        {
            const std::u16string extra = SearchText(matchedText);
            txt += u"##" + matchedReference + u"\n" + extra + u"\n";
            bibleParts.push_back(BiblePart{0, lines, "", matchedReference});
            lines += NonEmptyLines(matchedText);
        }
    }
    UpdateText();
    if (state == StateOfShow::Hidden) SetPause(true);
}

void BibleHintPanel::UpdateText()
{
    if (textView) textView->SetText(std::u16string_view(txt));
}

} // namespace pelluvia
