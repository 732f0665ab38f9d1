#pragma once

namespace pelluvia
{

// The system lessons; None is no system lesson.
enum class SystemLesson
{
    None = -1,
    MusicScene = 0,
    VideoScene,
    DefaultMusic,
    ShareScene,
    WizardScene,
    UserInfo,
    RateScene,
    WelcomeScene,
    NotifyScene,
    EncourageScene,
    PaperScene,
    LabScene,
    StoryScene,
    AllScenes,
    Shop = 14,
};

} // namespace pelluvia
