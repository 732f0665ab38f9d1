#pragma once

#include "scores/ScorePanel.h"

#include "engine/core/Handle.h"
#include "engine/core/RoutineHandle.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <map>
#include <string>

namespace pelluvia
{

class ButtonS;
class IPelText;
class ScrollingHelper;
class StarScorePanel;

struct StarScorePanelState
{
    engine::Handle<StarScorePanel> instance;
    // The 500-stars achievement was asked for in this run.
    bool achievementUnlocked = false;
};

// The stars counter: Scores::TotalScores, at the left screen edge, object "star_score", with
// a button. Tapped on the home screen it drops down the stars per language: one row for the
// achievements' reward points, one for the current language (even at 0) and one per other
// available language with stars; the panel hides itself 2.5 s after opening with autoHide.
// Every new total rebuilds the rows and closes the panel. Single instance, created on first
// use; main thread only.
class StarScorePanel final : public ScorePanel
{
public:
    static inline StarScorePanelState state;

    static StarScorePanel* Instance();
    static bool IsInstance() { return static_cast<bool>(state.instance); }
    // Destroys the counter, its language panel and the shared top bar.
    static void DestroyInstance();
    static ButtonS* ButtonScript();
    static void SubscribeOnClick(std::function<void(int)> onClick);

    void SetScoreText(int score = 0, bool animate = true) override;
    void AddAdditionalScore(int scoreToAdd) override;
    void UpdateScore() override;
    // Target = Scores::TotalScores, nothing else.
    void UpdateScoreOnly();

    // Builds or refreshes the language rows; leaves the panel closed.
    void UpdateScoreLangPanel();
    void CreateScoreLangPanel() { UpdateScoreLangPanel(); }
    // Opens (rebuilt) or closes the panel; forceHide always closes.
    void SwitchScoreLangPanel(bool forceHide = false, bool autoHide = true);
    bool IsShownScLgPanel() const { return isShownScLgPanel; }
    // The row of a key (a language code or "Reward"), or null.
    engine::Object* LangRow(const std::string& key) const;
    engine::Object* PanelBackground() const { return panelBgr.Get(); }
    float HiddenPosY() const { return hiddenPosY; }

private:
    void Init();
    // Updates or creates the row of key at posY; true when the row exists afterwards. A
    // negative score only moves and resizes an existing row.
    bool UpdateRow(const std::string& key, float posY, engine::Vec2 rowSize, int score);
    // A row's flag stands in the half its number leaves it (rowWidth wide), at most 2 paddings
    // high in its own proportion, and shrinks to fit that half on a narrow counter.
    void FitFlag(engine::Object& row, float rowWidth) const;
    engine::Routine AutoHide();

    engine::Handle<engine::Object> scLgGroupTrf;
    engine::Handle<engine::Object> panelBgr;
    engine::Handle<engine::Object> panelMask;
    float shownPosY = 0.0f;
    float hiddenPosY = 0.0f;
    bool isShownScLgPanel = false;
    std::map<std::string, engine::Handle<engine::Object>> scoreLangTrfs;
    // The number of each row, alive while its row is.
    std::map<std::string, IPelText*> scoreLangTexts;
    engine::TweenHandle scPanelTw;
    engine::RoutineHandle autoHideCo;
    std::string langLast;
    ButtonS* button = nullptr;
    ScrollingHelper* scrollingHelper = nullptr;
};

} // namespace pelluvia
