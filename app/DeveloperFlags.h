/*
 * Ties constants to the preference keys that hold developer choices. CoreSettings::HasFlag takes a
 * flag as on only when its stored integer is exactly 1, so a missing key or another number reads
 * as off. The constants view string literals, which live for the whole run, and the struct adds no
 * data to a class that inherits it.
 */
#pragma once

#include "app/CoreSettings.h"

#include <string_view>

namespace pelluvia
{

// The names under which the developer flags are stored (settings/Settings reads them with
// HasFlag and writes them with SetFlag; the app core reads some through CoreSettings::HasFlag).
// Settings inherits them, so `Settings::DemoMode` names the same string.
struct DeveloperFlags
{
    // The string is what the store knows, not the constant's name. Renaming a constant leaves
    // stored choices intact, while changing a string makes a flag that was on read as off.
    static constexpr std::string_view AcceleratedEngagementFlag = "AcceleratedEngagement";
    static constexpr std::string_view EngagementDuringAutoTestFlag = "EnableEngagementDuringAutoTest";
    static constexpr std::string_view CameraCountdownFlag = "Camera Countdown";
    // Spaces and brackets belong to these keys, so code that spells one out must copy it exactly.
    static constexpr std::string_view AccelerateTestFlag = "AT_Accelerate option";
    static constexpr std::string_view AutoTestOnlyOneLessonFlag = "AT_OneLesson option";
    static constexpr std::string_view AutoTestFlag = "Enable AutoTest(AT)";
    static constexpr std::string_view RestartAutotestFlag = "LoopedAutotest";
    static constexpr std::string_view SendFailedTasksScreensFlag = "SendFailedTasksScreens";
    static constexpr std::string_view SendAllTaskScreensFlag = "SendAllTaskScreens";
    static constexpr std::string_view NaviNewMode = "Navi_newMode";
    static constexpr std::string_view NaviModeDevSetted = "Navi_Mode_Setted";
    static constexpr std::string_view NaviDarkTheme = "Navi_dark_theme";
    static constexpr std::string_view NaviThumbCarousel = "Navi_thumbCarousel";
    // Constant and key differ here, as in several others, so search for both when tracing a flag.
    static constexpr std::string_view IsBackController = "BackController";
    static constexpr std::string_view IsNewFont = "NewFont";
    static constexpr std::string_view ShowSyntheticFlag = "ShowSynthetic";
    static constexpr std::string_view DemoMode = "DemoMode";
    static constexpr std::string_view FennowMode = "FennowMode";
    static constexpr std::string_view DisableHandHelper = "DisableHandHelper";
    static constexpr std::string_view DisableBiblePanel = "DisableBiblePanel";
    static constexpr std::string_view EnableChat = "EnableChat";
    static constexpr std::string_view TeacherMode = "TeacherMode";
    static constexpr std::string_view MovieMode = "MovieMode";
    static constexpr std::string_view SimulateSafeArea = "SimulateSafeArea";
    // Taken from CoreSettings so that this name and the check in Dbg::LogDebug cannot drift apart.
    static constexpr std::string_view EnableDebugLogs = CoreSettings::debugLogsFlag;
    static constexpr std::string_view DisableSafeArea = "DisableSafeArea";
    static constexpr std::string_view KeepHomeScene = "KeepHomeScene";
    static constexpr std::string_view DisablePauseMenu = "DisablePauseMenu";
    static constexpr std::string_view ShowMemPanel = "ShowMemPanel";
    static constexpr std::string_view EntranceToLockedLessons = "EntranceToLockedLessons";
    static constexpr std::string_view CalcBrushSize = "CalcBrushSize";
    static constexpr std::string_view DrawLineUseCircles = "DrawLineUseCircles";
    // The font the user chose (not a flag: a string).
    static constexpr std::string_view CurrentFontKey = "cur_font";
};

} // namespace pelluvia
