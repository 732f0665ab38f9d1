#include "tasks/toolkit/AnimStoryProgress.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "app/CommonUtils.h"
#include "app/Dbg.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioControlBase.h"
#include "audio/ButtonAudioVisual.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/framework/CrystalScrt.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/InputS.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/font/TextSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <string>

namespace pelluvia
{
namespace
{

constexpr float moveSeconds = 0.2f;
// Grey level of the star before it is reached.
constexpr float brightItem = 0.6f;
// How far the new navigation bar's rounded top reaches over the raised bar's strip.
constexpr float newNaviOverlap = 4.0f;

// How far above its top edge the classic navigation bar's done row reaches: it enlarges its
// buttons (0.8 of the bar's height) 1.3 times and lifts them by 10, plus a hair of clearance.
float ClassicDoneRowReach()
{
    const float h = PelluviaController::NaviBarHeight();
    return 1.3f * 0.4f * h - 0.5f * h + 10.0f + 2.0f;
}

// A number as the app writes it by default: the shortest text that reads back to the same
// float ("12.5", "20", "33.333332").
std::string DefaultNumber(float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

PelSprite* Quad(std::string name, engine::Object* parent, engine::Vec2 size, std::string_view texture,
                float roundEdges)
{
    return PelSprite::CreateSpriteFromTexture(std::move(name), parent, size, texture, false, false,
                                              engine::Vec4{0.0f}, roundEdges, engine::Anchor::MiddleCenter,
                                              false);
}

// The buttons keep inside the visible strip, whatever the screen's height: a share of it, at
// most the strip's height.
float CaptionSide(float visibleHeight)
{
    return std::min(0.075f * PelluviaController::ScreenHeight, visibleHeight);
}

float SpeakerSide(float visibleHeight)
{
    return std::min(0.055f * PelluviaController::ScreenHeight, 0.9f * visibleHeight);
}

float SpeakerHalfWidth(const engine::Object& speaker)
{
    const auto* collider = speaker.GetComponent<engine::BoxCollider>();
    return collider ? collider->size.x / 2.0f : 0.0f;
}

engine::Object& BuildSpeakerButton(engine::World& world, engine::Object* parent)
{
    const float side = SpeakerSide(AnimStoryProgress::VisibleHeight());
    engine::Object& button = world.CreateObject("buttonSpeaker", parent);
    button.AddComponent<engine::BoxCollider>().size = {side, side, 0.0f};
    button.AddComponent<ButtonS>();
    if (PelSprite* icon = PelSprite::CreateSpriteFromCollection("speaker", &button, {side, side},
                                                                "ButtonIconCollection", "soundOffIcon"))
        icon->SetColor(ColorUtils::pelluviaColors[PelluviaColors::Red]);
    button.AddComponent<ButtonAudioVisual>();
    return button;
}

} // namespace

AnimStoryProgress* AnimStoryProgress::CreateInstance(engine::Object& parentTrf, bool disableCCBtn)
{
    engine::Object& object = parentTrf.GetWorld().CreateObject("AnimStoryProgressInst", &parentTrf);
    auto& bar = object.AddComponent<AnimStoryProgress>();
    bar.Build(disableCCBtn);
    return &bar;
}

ButtonS* AnimStoryProgress::CCButton()
{
    return ccBtn.Get();
}

void AnimStoryProgress::Build(bool disableCCBtn)
{
    const float w = ScreenWidth;
    const float h = ScreenHeight;
    const float p = padding;
    const float panelHeight = panelHeightShare * h;
    engine::Object& root = GetObject();
    if (PelSprite* panel = Quad("AnimStoryProgress", &root, {w + p, panelHeight}, "", 0.0f))
    {
        // The panel hangs from the bar's resting height, so that only its top strip shows.
        panel->GetObject().SetLocalPosition({0.0f, -panelHeight / 2.0f, 0.0f});
        panel->SetColor({1.0f, 1.0f, 1.0f, 0.55f});
        panelSpr = panel;
    }

    const float ccSide = disableCCBtn ? 0.0f : CaptionSide(VisibleHeight());
    ccBtnSide = ccSide;
    trackDefHeight = std::max(6.0f, 0.014f * h);
    trackHeight = trackDefHeight;
    const float area = AreaWidth();
    trackWidth = area - 3.0f * p - ccSide;
    const float left = -area / 2.0f + p;

    engine::Object& track = GetWorld().CreateObject("IndBorder", &root);
    track.SetLocalPosition({left + trackWidth / 2.0f, StripY(), -0.2f * p});
    auto& press = track.AddComponent<engine::BoxCollider>();
    press.size = {trackWidth, trackHeight * 4.0f, 0.0f};
    indBorder = &track;
    if (PelSprite* groove = Quad("IndBorderSprite", &track, {trackWidth, trackHeight}, "", 0.5f))
    {
        groove->SetColor({0.0f, 0.0f, 0.0f, 0.3f});
        grooveSpr = groove;
    }
    if (PelSprite* fill = Quad("Indicator", &track, {trackHeight, trackHeight}, "", 0.5f))
    {
        fill->SetColor(ColorUtils::pelluviaColors[PelluviaColors::Yellow]);
        sprIndicator = fill;
    }
    // Sized by the window's shorter side: by a tall window's height its points would reach
    // past the strip, under the window's lower edge.
    const float starSide = 0.05f * std::min(w, h);
    if (PelSprite* star = Quad("StarTL", &track, {starSide, starSide}, "Textures/star", 0.0f))
    {
        star->GetObject().SetLocalPosition({trackWidth / 2.0f, 0.0f, -2.0f});
        star->SetColor({brightItem, brightItem, brightItem, 0.95f});
        star->GetObject().SetActive(isStarShow);
        starTrf = star;
    }

    if (!disableCCBtn)
    {
        PelSprite* button = Quad("CCButton", &root, {ccSide, ccSide * 0.8f}, "", 0.3f);
        if (button)
        {
            engine::Object& b = button->GetObject();
            button->SetColor({0.25f, 0.25f, 0.3f, 0.9f});
            b.SetLocalPosition({area / 2.0f - ccSide / 2.0f, StripY(), -0.1f * p});
            // It takes taps over what it draws, which keeps them off the navigation bar below.
            auto& collider = b.AddComponent<engine::BoxCollider>();
            collider.size = {ccSide, ccSide * 0.8f, 0.0f};
            // A click (a release over the button) switches the captions; a press alone does not.
            auto& click = b.AddComponent<ButtonS>();
            click.SubscribeOnButtonClick(*this,
                                         [this](const std::string&) { SetCCBtnBright(!CCBtnBright()); });
            ownCCBtn = &click;
            if (IPelText* label = UTextCreate::CreateUiTextGO(&b, "CCText", false))
            {
                label->SetTextContainerSize({ccSide, ccSide * 0.6f});
                label->FontSize(28, 10);
                label->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
                label->SetText(std::string_view("CC"));
                label->Object().SetLocalPosition({0.0f, 0.04f * ccSide, -0.2f});
            }
            if (PelSprite* underline =
                    Quad("CCButtonUnderline", &b, {ccSide * 0.6f, ccSide * 0.07f}, "", 0.5f))
            {
                underline->SetColor(ColorUtils::pelluviaColors[PelluviaColors::Yellow]);
                underline->GetObject().SetLocalPosition({0.0f, -0.28f * ccSide, -0.2f});
                ccBtnUnderline = &underline->GetObject();
            }
        }
    }
    // The latest bar's caption button is the one reachable through CCButton; a bar without one
    // leaves none reachable.
    ccBtn = ownCCBtn;
    // The speaker button tells a child who cannot hear the story why.
    auto& templates = GetWorld().GetOrAddSystem<engine::Templates>();
    if (!templates.Has(speakerTemplate)) templates.Register(std::string(speakerTemplate), BuildSpeakerButton);
    if (engine::Object* speaker = templates.Instantiate(speakerTemplate, &track))
    {
        if (auto* click = speaker->GetComponent<ButtonS>())
            click->SubscribeOnButtonClick(
                *this, [](const std::string&)
                { MessageBox::Show(Localization::Translate("VolumeTooLow"), "", 0, "", false); });
        if (auto* visual = speaker->GetComponent<ButtonAudioVisual>())
        {
            visual->InitVisual(true);
            visual->SetSoundOnVisual(true);
        }
        speaker->SetLocalPosition(
            {trackWidth / 2.0f + 0.5f * p + SpeakerHalfWidth(*speaker), 0.0f, -0.83f * p});
        speaker->SetActive(false);
        buttonSpeaker = speaker;
    }
    root.SetLocalPosition({0.0f, RestingY(ShowMode::hidden), -5.0f * p});
    SetProgress(0.0f);
    // The caption state of the last story carries over.
    if (ownCCBtn.Get()) SetCCBtnBright(!Settings::HasFlag("hideHeaderText"));
}

float AnimStoryProgress::AreaWidth() const
{
    const float widthCoef = isTimeStampPointerIcon ? AppConfig::animProgressWidthCoef : 1.0f;
    return ScreenWidth * 0.95f * widthCoef * (landscape ? 0.95f : 1.0f);
}

float AnimStoryProgress::VisibleHeight()
{
    return AppConfig::animProgressVisibleHeight;
}

float AnimStoryProgress::StripY()
{
    return -VisibleHeight() / 2.0f;
}

float AnimStoryProgress::RestingY(ShowMode mode) const
{
    const float h = ScreenHeight;
    const float v = VisibleHeight();
    switch (mode)
    {
    case ShowMode::def:
        return v - h * 0.5f;
    case ShowMode::up:
        // The new navigation bar's rounded top overlaps the bar a little.
        return NaviBarHeight() + v - h * 0.5f + (IsNewNavi ? -newNaviOverlap : 1.0f);
    case ShowMode::hidden:
        return -h * 0.5f - 0.4f * v - padding;
    }
    return 0.0f;
}

bool AnimStoryProgress::SpeakerNeeded()
{
    const AudioControlBase* voice = voiceOverAudio.Get();
    return (voice && voice->isMuteAll()) || PlatformAPIs::isOutputVolumeTooLow() || isVolumeTooLowTest;
}

void AnimStoryProgress::Layout(bool withSpeaker)
{
    const float p = padding;
    const float area = AreaWidth();
    trackWidth = area - 3.0f * p - ccBtnSide - (withSpeaker ? speakerButtonWidth : 0.0f);
    trackHeight = trackDefHeight * (landscape ? 2.0f : 1.0f);
    // The screen may have turned since the last layout: panel and button follow its width, the
    // caption button keeping to the right end of the area, which slideshows narrow.
    if (PelSprite* panel = panelSpr.Get())
    {
        panel->SetSize({ScreenWidth + p, panelHeightShare * ScreenHeight});
        panel->GetObject().SetLocalPosition({0.0f, -panelHeightShare * ScreenHeight / 2.0f, 0.0f});
    }
    // Raised over the new navigation bar, the button rises by the overlap: its lower edge would
    // lie under the bar's top, out of reach of a tap. Over the classic bar it rises just enough
    // to stand clear of the done row's enlarged forward button below it.
    float captionY = StripY();
    if (state == ShowMode::up && IsNewNavi) captionY += newNaviOverlap;
    if (state == ShowMode::up && !IsNewNavi)
    {
        const float bottom = RestingY(state) + captionY - 0.4f * ccBtnSide - NaviBarTopYPos();
        captionY += std::max(0.0f, ClassicDoneRowReach() - bottom);
    }
    if (ButtonS* button = ownCCBtn.Get())
        button->GetObject().SetLocalPosition({area / 2.0f - ccBtnSide / 2.0f, captionY, -0.1f * p});
    engine::Object* track = indBorder.Get();
    if (!track) return;
    track->SetLocalPosition({-area / 2.0f + p + trackWidth / 2.0f, StripY(), -0.2f * p});
    if (auto* press = track->GetComponent<engine::BoxCollider>())
        press->size = {trackWidth, trackHeight * 4.0f, 0.0f};
    if (PelSprite* groove = grooveSpr.Get()) groove->SetSize({trackWidth, trackHeight});
    if (PelSprite* star = starTrf.Get()) star->GetObject().SetLocalPosition({trackWidth / 2.0f, 0.0f, -2.0f});
    if (engine::Object* speaker = buttonSpeaker.Get())
    {
        speakerMove.Kill();
        speaker->SetLocalPosition({SpeakerX(), 0.0f, -0.83f * p});
        speaker->SetActive(withSpeaker);
    }
    AddStarsAndDimonds({});
    SetProgress(progress);
}

bool AnimStoryProgress::StarShown() const
{
    const PelSprite* star = starTrf.Get();
    return star && star->GetObject().ActiveSelf();
}

float AnimStoryProgress::SpeakerX() const
{
    const engine::Object* speaker = buttonSpeaker.Get();
    return trackWidth / 2.0f + 0.5f * padding + (speaker ? SpeakerHalfWidth(*speaker) : 0.0f);
}

bool AnimStoryProgress::SpeakerShown() const
{
    const engine::Object* speaker = buttonSpeaker.Get();
    return speaker && speaker->ActiveSelf();
}

void AnimStoryProgress::Show(ShowMode showM)
{
    state = showM;
    const bool speaker = showM != ShowMode::hidden && SpeakerNeeded();
    if (showM == ShowMode::def)
    {
        const AudioControlBase* voice = voiceOverAudio.Get();
        isMuteAllPrev = voice && voice->isMuteAll();
    }
    Layout(speaker);
    // Hidden, the button stays above the screen's bottom edge while the voice-over is muted.
    if (engine::Object* button = buttonSpeaker.Get(); button && showM == ShowMode::hidden && SpeakerNeeded())
    {
        button->SetActive(true);
        // It slides to stand over the strip the hidden bar still shows, wholly on the screen.
        speakerMove = GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMoveY(
            *button, 1.8f * VisibleHeight(), moveSeconds);
    }
    move.Kill();
    move = GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMoveY(GetObject(), RestingY(showM),
                                                                        moveSeconds);
}

void AnimStoryProgress::SetProgress(float iPercent)
{
    progress = std::clamp(iPercent, 0.0f, 100.0f);
    const float filled = std::max(trackHeight, trackWidth * progress / 100.0f);
    if (PelSprite* fill = sprIndicator.Get())
    {
        fill->SetSize({filled, trackHeight});
        fill->GetObject().SetLocalPosition({-trackWidth / 2.0f + filled / 2.0f, 0.0f, -0.1f});
    }
    for (std::size_t i = 0; i < diamondScrts.size(); ++i)
        if (CrystalScrt* crystal = diamondScrts[i].Get();
            crystal && !crystal->isDone() && (crystal->isVisible() || crystal->isDarkened()) &&
            filled >= trackWidth / 100.0f * diamondPositionsPc[i])
            crystal->SetVisibleDarkened(false);
    if (!starLit && filled >= trackWidth - padding)
    {
        starLit = true;
        if (PelSprite* star = starTrf.Get()) star->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    }
}

void AnimStoryProgress::InitCrystallCountAndPosition(const std::vector<float>& timestamps, float timeLength,
                                                     const std::vector<int>& framesWithClickAmim)
{
    if (timestamps.empty() || timeLength <= 0.0f) return;
    for (auto& crystal : diamondScrts)
        if (CrystalScrt* shown = crystal.Get()) GetWorld().Destroy(shown->GetObject());
    for (auto& tick : pausePointsSprs)
        if (engine::Object* shown = tick.Get()) GetWorld().Destroy(*shown);
    diamondScrts.clear();
    pausePointsSprs.clear();
    diamondPositionsPc.clear();
    diamondCount = static_cast<int>(timestamps.size());
    const float onePercent = timeLength / 100.0f;
    for (std::size_t i = 0; i < timestamps.size(); ++i)
    {
        if (!isTimeStampPointerIcon)
            diamondPositionsPc.push_back(timestamps[i] / onePercent);
        else
            diamondPositionsPc.push_back(i == 0 ? 0.0f : timestamps[i - 1] / onePercent);
    }
    AddStarsAndDimonds(framesWithClickAmim);
}

void AnimStoryProgress::SetDiamondCustomTextures(std::vector<std::shared_ptr<engine::Texture>> textures)
{
    diamondCustomTextures = std::move(textures);
    diamondCount = static_cast<int>(diamondCustomTextures.size());
}

std::vector<CrystalScrt*> AnimStoryProgress::Crystals() const
{
    std::vector<CrystalScrt*> crystals;
    for (const auto& crystal : diamondScrts)
        if (CrystalScrt* c = crystal.Get()) crystals.push_back(c);
    return crystals;
}

void AnimStoryProgress::AddStarsAndDimonds(const std::vector<int>& framesWithClickAmim)
{
    // Owners choose the star after creating the bar, so every layout applies their choice.
    if (PelSprite* star = starTrf.Get()) star->GetObject().SetActive(isStarShow);
    engine::Object* track = indBorder.Get();
    if (!track || diamondCount <= 0 || !isDimondsShow) return;
    // The star waits, grey, until the fill reaches it again.
    if (PelSprite* star = starTrf.Get())
    {
        star->SetColor({brightItem, brightItem, brightItem, 0.95f});
        starLit = false;
    }
    const auto count = static_cast<std::size_t>(diamondCount);
    if (diamondPositionsPc.empty())
        for (std::size_t i = 0; i < count; ++i)
            diamondPositionsPc.push_back(100.0f / static_cast<float>(count + 1) *
                                         static_cast<float>(isTimeStampPointerIcon ? i : i + 1));
    if (diamondScrts.empty())
        for (std::size_t i = 0; i < diamondPositionsPc.size(); ++i)
        {
            if (ThumbnailStyle())
                AddThumbnail(*track, i);
            else
                AddStoryDot(*track, i, framesWithClickAmim);
        }
    PlaceCrystals();
}

void AnimStoryProgress::AddThumbnail(engine::Object& track, std::size_t i)
{
    const float side = 3.0f * padding;
    const auto given = i < diamondCustomTextures.size() ? diamondCustomTextures[i] : nullptr;
    // A slide without a picture (none, or the one-pixel stand-in of one that did not load) shows
    // its number on a white card: a blank square reads as a picture that failed to load, and a
    // tile of the backing's own pale blue melted into it.
    const bool picture = given && given->Width() > 1 && given->Height() > 1;
    const auto texture = picture ? given : engine::Texture::Solid(2, 2, {1.0f, 1.0f, 1.0f, 1.0f});
    PelSprite* square =
        PelSprite::CreateSpriteFromTexture("pr_almaz", &track, {side, side}, texture, false, true, 0.0f);
    if (!square) return;
    if (!picture)
        if (IPelText* number = UTextCreate::CreateUiTextGO(&square->GetObject(), "SlideNumber", false))
        {
            number->SetTextContainerSize({side, side});
            number->FontSize(28, 22);
            number->SetFontStyle(engine::FontStyle::Bold);
            number->SetColor({0.12f, 0.37f, 0.54f, 1.0f});
            number->SetText(std::to_string(i + 1));
            number->Object().SetLocalPosition({0.0f, 0.0f, -0.1f * padding});
        }
    // A finger needs more room than the small picture: it takes taps over a square as tall as the
    // bar's strip on a landscape screen, which on a portrait one still ends inside the screen. The
    // square grows upwards from the picture's lower edge, so that it stays off the navigation bar
    // below the strip.
    if (engine::BoxCollider2D* press = square->Collider2d())
    {
        const float reach = std::max(side, 0.075f * std::min(ScreenWidth, ScreenHeight));
        press->size = {reach, reach};
        press->offset = {0.0f, (reach - side) / 2.0f};
    }
    // The backing picture "circleR40" is a 128-pixel disc: drawn at that scale it stays round.
    const float backingSide = 1.07f * side;
    if (PelSprite* backing = PelSprite::CreateSpriteFromCollection(
            "bgrd", &square->GetObject(), {backingSide, backingSide}, "ButtonIconCollection", "circleR40",
            false, false, 0.5f, backingSide / 128.0f, engine::Anchor::MiddleCenter))
    {
        // A soft disc, so that the thumbnail reads as a button on the light panel.
        backing->SetColor({0.8f, 0.87f, 0.95f, 1.0f});
        backing->GetObject().SetLocalPosition({0.0f, 0.0f, 0.05f * padding});
    }
    auto& crystal = square->GetObject().AddComponent<CrystalScrt>();
    crystal.SetDisableParticleEffect(true);
    crystal.isDefEffectOnClick = false;
    crystal.SubscribeOnCristalClick([this](int score, float x, int idx) { OnCrystalClick(score, x, idx); });
    crystal.idx = static_cast<int>(i);
    crystal.SetVisibleDarkened(false);
    diamondScrts.emplace_back(&crystal);
}

void AnimStoryProgress::AddStoryDot(engine::Object& track, std::size_t i,
                                    const std::vector<int>& framesWithClickAmim)
{
    if (PelSprite* tick = Quad("pointTst_" + DefaultNumber(diamondPositionsPc[i]), &track,
                               {0.3f * trackHeight, trackHeight}, "", 0.0f))
    {
        tick->SetColor({0.4f, 0.4f, 0.4f, 1.0f});
        pausePointsSprs.emplace_back(&tick->GetObject());
    }
    PelSprite* dot =
        Quad("point_btn", &track, {1.7f * trackHeight, 1.7f * trackHeight}, "Textures/point_btnA", 0.0f);
    if (!dot) return;
    dot->SetColor({0.0f, 1.0f, 1.0f, 1.0f});
    // Each dot starts its pulse a little apart from the others.
    std::uniform_real_distribution<float> delay(0.0f, 0.3f);
    dot->DoFade(0.6f, 0.3f)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetDelay(delay(TaskUtils::rnd()));
    auto& crystal = dot->GetObject().AddComponent<CrystalScrt>();
    crystal.idx = static_cast<int>(i);
    crystal.isDefEffectOnClick = false;
    crystal.SetDisableParticleEffect(true);
    const bool shown = std::find(framesWithClickAmim.begin(), framesWithClickAmim.end(),
                                 static_cast<int>(i)) != framesWithClickAmim.end();
    crystal.SetVisible(shown);
    crystal.SubscribeOnCristalClick([this](int score, float x, int idx) { OnCrystalClick(score, x, idx); });
    diamondScrts.emplace_back(&crystal);
}

void AnimStoryProgress::PlaceCrystals()
{
    const float left = -trackWidth / 2.0f;
    for (std::size_t i = 0; i < diamondPositionsPc.size(); ++i)
    {
        const float next = i + 1 < diamondPositionsPc.size() ? diamondPositionsPc[i + 1] : 100.0f;
        // Thumbnails stand at their part's start, story dots in its middle.
        const float middle = ThumbnailStyle() ? diamondPositionsPc[i]
                                              : diamondPositionsPc[i] + (next - diamondPositionsPc[i]) / 2.0f;
        if (i < diamondScrts.size())
            if (CrystalScrt* crystal = diamondScrts[i].Get())
                crystal->GetObject().SetLocalPosition({left + trackWidth * middle / 100.0f, 0.0f, -2.0f});
        if (i < pausePointsSprs.size())
            if (engine::Object* tick = pausePointsSprs[i].Get())
                tick->SetLocalPosition({left + trackWidth * diamondPositionsPc[i] / 100.0f, 0.0f, -1.0f});
    }
}

std::vector<bool> AnimStoryProgress::ShownDots() const
{
    std::vector<bool> shown;
    for (const auto& crystal : diamondScrts)
        shown.push_back(crystal.Get() && crystal.Get()->isVisible());
    return shown;
}

void AnimStoryProgress::SetCrystalsPause(bool value)
{
    for (const auto& crystal : diamondScrts)
        if (CrystalScrt* c = crystal.Get()) c->SetPause(value);
}

bool AnimStoryProgress::CCBtnBright() const
{
    const engine::Object* underline = ccBtnUnderline.Get();
    // This bar's own button: a later bar without one leaves this one's state as it shows.
    return !ownCCBtn.Get() || !underline || underline->ActiveSelf();
}

void AnimStoryProgress::SetCCBtnBright(bool value)
{
    ShowCCBtnBright(value);
    if (Settings::HasFlag("hideHeaderText") != !value) Settings::SetFlag("hideHeaderText", !value);
}

void AnimStoryProgress::ShowCCBtnBright(bool value)
{
    if (engine::Object* underline = ccBtnUnderline.Get()) underline->SetActive(value);
    OnCCBtnUnderline.Raise(value);
}

void AnimStoryProgress::SubscribeOnOnCCBtnUnderline(const engine::Instance& subscriber,
                                                    std::function<void(bool)> callback)
{
    OnCCBtnUnderline.Clear();
    if (!callback) return;
    OnCCBtnUnderline.Subscribe(subscriber, std::move(callback));
    OnCCBtnUnderline.Raise(CCBtnBright());
}

void AnimStoryProgress::SubscribeOnProgress(const engine::Instance& subscriber,
                                            std::function<void(float, int, bool)> callback)
{
    OnProgress.Clear();
    if (callback) OnProgress.Subscribe(subscriber, std::move(callback));
}

void AnimStoryProgress::SubscribeOnSeekSet(const engine::Instance& subscriber,
                                           std::function<void(bool)> callback)
{
    OnSeekModeSet.Clear();
    if (callback) OnSeekModeSet.Subscribe(subscriber, std::move(callback));
}

float AnimStoryProgress::TrackPercentAt(engine::Vec3 worldPoint) const
{
    const engine::Object* track = indBorder.Get();
    if (!track || trackWidth <= 0.0f) return progress;
    const float x = track->InverseTransformPoint(worldPoint).x + trackWidth / 2.0f;
    return x / (trackWidth / 100.0f);
}

void AnimStoryProgress::SetProgressByCrystal(int idx)
{
    if (idx < 0 || idx >= static_cast<int>(diamondScrts.size())) return;
    if (const CrystalScrt* crystal = diamondScrts[static_cast<std::size_t>(idx)].Get())
        OnCrystalClick(0, crystal->GetObject().LocalPosition().x, idx);
}

void AnimStoryProgress::OnCrystalClick(int crystalScore, float locXpos, int idx)
{
    SetProgressPct((locXpos + trackWidth / 2.0f) / (trackWidth / 100.0f), idx, false);
    // The lesson scene, when one runs a task, adds the diamonds to it.
    if (crystalScore > 0) TaskScreenEvents::diamondsEarned.Raise(crystalScore);
}

void AnimStoryProgress::SetCrystalsDone()
{
    for (const auto& crystal : diamondScrts)
        if (CrystalScrt* c = crystal.Get()) c->SetIsDone(true);
}

void AnimStoryProgress::DisableClickOnIndicator()
{
    if (engine::Object* track = indBorder.Get())
        if (auto* press = track->GetComponent<engine::BoxCollider>()) press->SetEnabled(false);
}

void AnimStoryProgress::DestroyGO()
{
    GetWorld().Destroy(GetObject());
}

void AnimStoryProgress::SetProgressPct(float percent, int idx, bool isDrag)
{
    if (OnProgress.SubscriberCount() == 0 || CommonUtils::IsWebPlatform()) return;
    SetProgress(percent);
    OnProgress.Raise(percent, idx, isDrag);
}

void AnimStoryProgress::Update()
{
    if (const AudioControlBase* voice = voiceOverAudio.Get(); isMuteAllPrev && !(voice && voice->isMuteAll()))
    {
        isMuteAllPrev = false;
        Layout(false);
    }
    const engine::Camera* camera = mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (InputS::GetMouseButtonDown(0))
    {
        isClickDown = false;
        if (!camera || !physics) return;
        const engine::Vec3 pointer = InputS::mousePosition();
        const auto hit = physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}), RayDistance);
        if (!hit || hit->object != indBorder.Get()) return;
        SetProgressPct(TrackPercentAt(hit->point), -1, false);
        OnSeekModeSet.Raise(true);
        lastPointerX = pointer.x;
        isClickDown = true;
    }
    else if (InputS::GetMouseButtonUp(0))
    {
        isClickDown = false;
        OnSeekModeSet.Raise(false);
    }
    else if (isClickDown && camera && InputS::GetMouseButton(0))
    {
        const engine::Vec3 pointer = InputS::mousePosition();
        if (std::abs(pointer.x - lastPointerX) <= 0.1f) return;
        lastPointerX = pointer.x;
        const float percent = TrackPercentAt(camera->ScreenToWorldPoint(pointer));
        // The press's x on the track from its left end.
        Dbg::Log("MouseButtonDown!!!  posX = " + std::to_string(percent * trackWidth / 100.0f), Dbg::Magenta,
                 false);
        SetProgressPct(percent, -1, true);
    }
}

} // namespace pelluvia
