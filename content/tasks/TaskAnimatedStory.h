#pragma once

#include "content/tasks/TaskWithResult.h"
#include "content/tasks/SpineAnimations.h"
#include "content/tasks/storyEvent.h"
#include "content/tasks/storyFrame.h"
#include "content/tasks/storyImage.h"

#include "engine/core/Math.h"

#include <map>
#include <string>
#include <vector>

namespace pelluvia
{

// The model of "animated_story" tasks: a voice-over story told by a camera moving over a
// large background, with story objects and timed camera frames. The system scenes (share,
// rate, welcome, ...) and the map task are authored in the same shape and told apart by
// `view`. Sizes are story units, times voice-over seconds.
class TaskAnimatedStory : public TaskWithResult, public SpineAnimations
{
public:
    enum class View
    {
        AnimStory = 0,
        ShareScene = 1,
        RateScene = 2,
        WelcomeScene = 3,
        NotifyScene = 4,
        EncourageScene = 5,
        PaperScene = 6,
        AchievementsScene = 7,
        LabScene = 8,
        TaskMap = 9,
        TvkDonateScene = 10,
    };

    struct stPause
    {
        std::string id;
        float ts = 0.0f;
        float timeout = 0.0f;
    };

    std::string ThumbnailAlias() const override;
    // Fails when "data" is present without an "images" array.
    bool UpdateFromJson(const engine::Json& node) override;

    // Splits a map object's command ('answ_3_1') into type, id and group ("0" when absent).
    static void GetSubTaskData(std::string_view data, std::string& subTaskType, std::string& stId,
                               std::string& stGroupId);
    static std::string_view ViewName(View value);

    bool autoplay = false;
    bool allowBgMusic = false;
    engine::Vec2 bg_size{0.0f};
    engine::Vec3 bg_position{0.0f};
    View view = View::AnimStory;
    // Story image id to the index of its skeleton among the images that have one.
    std::map<std::string, int, std::less<>> animationsIdMap;
    std::vector<storyImage> storyImages;
    std::vector<storyFrame> FramesData;
    // Run time (story screen): taps on the subtitles button.
    int ccBtnPushCount = 0;
    std::vector<storyEvent> storyEvents;
    std::vector<stPause> storyPauses;
    bool pauseAtFrameEnds = false;
    bool isSilenceAudio = false;
    float silenceDuration = 0.0f;
    bool isWizard = false;
    bool isHeaderArea = true;
    bool isProgressArea = true;
    bool isSpecialTransitionOnly = false;
    bool isSetDoneOnEndCamera = true;
    bool isShowNaviPanelAlways = false;
    bool isSingleAnswer = true;

private:
    void ReadMap();
};

} // namespace pelluvia
