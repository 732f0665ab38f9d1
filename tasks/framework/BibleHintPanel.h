#pragma once

#include "content/BibleVerse.h"
#include "tasks/toolkit/DraggablePanel.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class IPelText;
class PelSprite;
class Task;

// The lesson's Bible text (key verses, then the Bible story) in a panel that waits beyond the
// right edge of the screen with only its Bible icon peeking in; the icon, the Bible hint, a
// Bible link or the task screen slides it in over the task. One panel at a time (Instance),
// created by the task screen under its own object and destroyed with the task.
//
// Sizes: W, H the screen, p the padding unit; the panel is (W - 2 p) x the given height
// (Compact) or reaches down to the navigation bar (Extend). Text mark-up of the parts: a heading
// line "***" + colour + text, each part ">##" + reference, then its text (see SetBibleTexts).
// States are the slide's (DraggingHandler); each showing reports one "biblePanel" analytics event when it
// ends (close, swipe out, navigation). Main thread only.
class BibleHintPanel final : public DraggablePanel
{
public:
    enum Flag
    {
        None = 0,
        LessonTitle = 1,
        ShowImages = 4,
        ScrollToPart = 8,
        PlayAllParts = 16,
    };

    enum class SizeState
    {
        Compact = 0,
        Extend = 1,
    };

    // One part of the text: a verse entry, or the extra part of a hint (id 0).
    struct BiblePart
    {
        int id = 0;
        // Text lines before the part (headings not counted).
        int paragraphIdx = 0;
        std::string voiceoverPath;
        std::u16string reference;
        friend bool operator==(const BiblePart&, const BiblePart&) = default;
    };

    static constexpr float slideDuration = 0.5f;
    static constexpr float resizeBtnHeight = 22.0f;
    static constexpr float titleHeight = 70.0f;
    static constexpr float bibleIconShiftXpos = 0.21f;

    // The panel, created on first use (nullptr without a world).
    static BibleHintPanel* Instance();
    static bool IsInstance();
    static void DestroyInstance();

    // Builds the panel once under parentTrf: centred at posY, height high; answerAreaHeight
    // is the task screen's strip above it (0 when none).
    void CreateObj(engine::Object* parentTrf, float posY, float height, const engine::Color& backgrdColor,
                   int flags, float answerAreaHeight);
    // Fills the panel: the lesson's key verses and Bible texts, the passage to find and mark
    // (textForSearch) and the reference of a hint to match (refForSearch).
    void SetBibleTexts(const std::vector<BibleVerse>& bibleTexts, const std::vector<BibleVerse>& keyVerses,
                       std::u16string_view textForSearch, std::u16string_view refForSearch);

    void ShowPanel(float duration) override;
    void HidePanel(float duration) override;
    void EnableBibleIcon(bool enable);
    void ResizePanel(SizeState newState);
    void SetSize(engine::Vec2 value) override;
    engine::Vec2 Size() const override { return size; }
    bool Extended() const { return sizeState == SizeState::Extend; }
    bool IsHidden() const { return state == StateOfShow::Hidden; }
    // World position of the Bible icon; zero without it.
    engine::Vec3 BibleIconPos() const;
    // The rectangle left of the icon that speech bubbles keep clear of.
    engine::Rect GetBibleIconLeftEdgePos() const;
    void SetPause(bool value);
    bool IsPaused() const { return isPause; }
    // The icon was pulled: the panel opens with the reason "pullTab".
    void OnBibleIconClick();
    // The close button: the due event is sent ("panelClose") and the panel slides out.
    void OnCloseClick();
    // A navigation-bar button while the panel is shown ends the showing ("navigation:" + name).
    void OnNaviButton(std::string_view buttonTypeName);

    const std::u16string& Text() const { return txt; }
    const std::u16string& TextForHighlight() const { return txtForHighlight; }
    const std::vector<BiblePart>& Parts() const { return bibleParts; }
    float VoStart() const { return voStart; }
    float VoEnd() const { return voEnd; }

    Task* currTask = nullptr;
    // Why the panel was opened ("auto", "hint", "link", "pullTab"); "" while hidden.
    std::string openReasonTag;

    void OnDestroy() override;

private:
    void OnStateChanged(StateOfShow value);
    void SendStat(std::string_view exitReason);
    void AppendVerses(const std::vector<BibleVerse>& verses, int& lines, int& nonEmpty);
    void UpdateText();
    // The row of the lesson's title at the panel's top, with the lesson's icon (iconPath, a
    // storage path; none when empty) loaded in the background.
    void CreateTitle(std::u16string_view caption, const std::string& iconPath);
    void Place();

    static inline engine::Handle<BibleHintPanel> instance;

    int flags = None;
    engine::Vec2 size{0.0f};
    engine::Vec2 defaultSize{0.0f};
    engine::Vec2 extendedSize{0.0f};
    float defaultPanelPosY = 0.0f;
    float answerStrip = 0.0f;
    SizeState sizeState = SizeState::Compact;
    engine::Handle<PelSprite> panelSpr;
    engine::Handle<PelSprite> bibleIconSpr;
    engine::Handle<engine::Object> titleRow;
    IPelText* textView = nullptr;
    float bibleIconSize = 0.0f;
    bool iconEnabled = true;
    bool isPause = false;
    bool wasHidden = true;
    bool sendStat = false;
    float showTime = -1.0f;
    std::u16string txt;
    std::u16string txtForHighlight;
    std::vector<BiblePart> bibleParts;
    float voStart = 0.0f;
    float voEnd = 0.0f;
};

} // namespace pelluvia
