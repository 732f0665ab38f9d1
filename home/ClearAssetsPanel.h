#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/RoutineHandle.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pelluvia
{

class ButtonS_UI;
class IPelText;
class PelSprite;
class ProgressIndicator;
class ToggleS;

// The panel that clears the media of downloaded lessons: it shows what all downloaded lessons
// and the completed ones take and deletes either group (never the current lesson), with the
// switch for automatic clearing (ClearAssets keeps the rules and the stored marks). Measuring
// and deleting are the lesson catalogue's; the panel reports nothing of its own. Its object is
// named "ClearAssets". Main thread only.
class ClearAssetsPanel final : public PelluviaController
{
public:
    enum class PanelState
    {
        Hidden,
        SlidingIn,
        Computing,
        Ready,
        Clearing,
        Closing,
    };

    // A new object "ClearAssets" under parent with the component; null without a world.
    static ClearAssetsPanel* CreateInstance(engine::Object* parent);

    // Opens the panel: it slides in (0.3 s), measures the lessons, then offers the two clear
    // buttons and the switch.
    void ShowClearCacheDialog();
    // The close button: stops a running measurement or clearing (what was deleted stays
    // deleted), stores the switch, slides the panel out and destroys it.
    void Close();

    // ---- the open panel (the settings screen and tests read it) ----
    PanelState State() const { return state; }
    ButtonS_UI* ClearAllButton() const;
    ButtonS_UI* ClearCompletedButton() const;
    ButtonS_UI* CloseButton() const;
    ToggleS* AutoClearToggle() const;
    IPelText* Note3() const;
    std::int64_t TotalBytes() const { return totalBytes; }
    std::int64_t CompletedBytes() const { return completedBytes; }

    void OnDestroy() override;

private:
    void BuildPanel();
    void OnArrived();
    void OnSizes(std::int64_t total, std::int64_t completed);
    void StartClearing(bool onlyCompleted);
    void RefreshCaptionsFromSizeTable();
    void SetCaptions();
    void ShowContent(bool value);

    PanelState state = PanelState::Hidden;
    std::string captionPrefix;
    std::int64_t totalBytes = 0;
    std::int64_t completedBytes = 0;
    float panelHeight = 0.0f;
    float hiddenY = 0.0f;
    engine::RoutineHandle running;
    engine::Handle<engine::Object> panel;
    engine::Handle<PelSprite> overlay;
    engine::Handle<ButtonS_UI> clearAllButton;
    engine::Handle<ButtonS_UI> clearCompletedButton;
    engine::Handle<ButtonS_UI> closeButton;
    engine::Handle<ToggleS> toggle;
    engine::Handle<ProgressIndicator> progress;
    engine::Handle<engine::Object> note1;
    engine::Handle<engine::Object> note2;
    engine::Handle<engine::Object> note3;
    engine::Handle<engine::Object> waitText;
};

} // namespace pelluvia
