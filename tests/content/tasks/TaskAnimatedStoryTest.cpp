/*
 * Checks how animated story documents become models, using named cases from story.json that the
 * shared fixture reads. The tests cover the choice of view from the additional data, the wizard's
 * skeleton block, the story's images, frames and events, and the answer counts of maps. Problems
 * show up in two places: a refused document gives a null model and leaves its reason in failure,
 * while a tolerated oddity is only logged. Several checks count log lines exactly, so the number
 * of reads that come before them matters.
 */
#include "tests/content/tasks/TaskTestSupport.h"

#include "content/tasks/TaskAnimatedStory.h"
#include "content/tasks/TaskMap.h"

namespace pelluvia::test
{
namespace
{

using View = TaskAnimatedStory::View;
using TaskAnimatedStoryTest = TaskTest;

// The type view is the plain type string when there is no additional data; otherwise the name of
// the view is added after an underscore. The first two cases therefore share a view but differ in
// type view and in stars, 1 against 0.
TEST_F(TaskAnimatedStoryTest, AdditionalDataNamesTheView)
{
    struct Case
    {
        std::string_view name;
        View view;
        std::string_view typeView;
        int stars;
    };
    const Case cases[] = {
        {"no_additional", View::AnimStory, "animated_story", 1},
        {"empty_additional", View::AnimStory, "animated_story_AnimStory", 0},
        {"wizard", View::AnimStory, "animated_story_AnimStory", 0},
        {"share", View::ShareScene, "animated_story_ShareScene", 0},
        {"unknown_scene", View::TaskMap, "animated_story_TaskMap", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name));
        auto story = ReadAs<TaskAnimatedStory>("story.json", c.name);
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->view, c.view);
        EXPECT_EQ(story->TaskTypeView(), c.typeView);
        EXPECT_EQ(story->AnswerStarsCount(), c.stars);
    }
    // An unknown scene falls back to the map view and is logged once per read. This count must
    // come before the second read of "unknown_scene" below, which would add another line.
    EXPECT_EQ(log.Containing("Unknown scene type. typeObj.Value = disco_scene").size(), 1u);
    EXPECT_EQ(ReadAs<TaskAnimatedStory>("story.json", "no_additional")->ThumbnailAlias(), "tn_anim_story");
    EXPECT_EQ(ReadAs<TaskAnimatedStory>("story.json", "unknown_scene")->ThumbnailAlias(), "tn_map");
    auto share = ReadAs<TaskAnimatedStory>("story.json", "share");
    EXPECT_FLOAT_EQ(share->tailTop, 0.5f);
    EXPECT_FLOAT_EQ(share->tailLeft, 0.25f);
    EXPECT_EQ(share->tailOrient, "up");
    // The loop walks the enum by number, so it relies on values without gaps and on TvkDonateScene
    // being the last. A view added behind that one would not be checked here.
    for (std::size_t view = 0; view <= static_cast<std::size_t>(View::TvkDonateScene); ++view)
        EXPECT_FALSE(TaskAnimatedStory::ViewName(static_cast<View>(view)).empty());
}

TEST_F(TaskAnimatedStoryTest, WizardReadsTheSkeletonBlock)
{
    auto wizard = ReadAs<TaskAnimatedStory>("story.json", "wizard");
    EXPECT_TRUE(wizard->isWizard);
    EXPECT_FLOAT_EQ(wizard->crystal_blinking_delay, 1.5f);
    EXPECT_TRUE(wizard->crystal_show_onend);
    ASSERT_EQ(wizard->animGroups.size(), 1u);
    EXPECT_EQ(wizard->animGroups[0].anim_names, (std::vector<std::string>{"wave", "jump"}));
    EXPECT_EQ(wizard->animGroups[0].skeleton_name, "any");
    EXPECT_EQ(wizard->animGroups[0].b_box_name, "hand");
    EXPECT_EQ(wizard->animGroups[0].bboxText, u"Hi \u2013 there");
    ASSERT_EQ(wizard->animBindings.size(), 1u);
    EXPECT_EQ(wizard->animBindings[0].skeleton_inx_called, 2);
    EXPECT_EQ(wizard->animBindings[0].anim_called, "b");
    EXPECT_FLOAT_EQ(wizard->animBindings[0].caller_delay, 0.5f);

    // The three frames stand for three degrees of completeness: the first has everything, the
    // second lacks its skeleton index and the third has a crystal without a name.
    ASSERT_EQ(wizard->animFrames.size(), 3u);
    const animFrame& fox = wizard->animFrames[0];
    EXPECT_EQ(fox.skeleton_inx, 1);
    EXPECT_EQ(fox.skeleton_name, "fox");
    EXPECT_EQ(fox.anim_names, std::vector<std::string>{"run"});
    EXPECT_EQ(fox.oCrystal.name, "gem");
    EXPECT_TRUE(fox.oCrystal.after_frame);
    EXPECT_FALSE(fox.oCrystal.after_anim);
    EXPECT_FLOAT_EQ(fox.oCrystal.appearance_delay, 1.0f);
    EXPECT_FLOAT_EQ(fox.oCrystal.disappearance_delay, 2.0f);
    EXPECT_FLOAT_EQ(fox.oCrystal.blinking_time, 4.0f);
    EXPECT_TRUE(fox.oCrystal.do_pause);
    // Without a skeleton index nothing else of the frame is read.
    EXPECT_EQ(wizard->animFrames[1].skeleton_inx, -1);
    EXPECT_TRUE(wizard->animFrames[1].anim_names.empty());
    EXPECT_TRUE(wizard->animFrames[1].oCrystal.name.empty());
    // A crystal without a name keeps its other values cleared.
    EXPECT_FALSE(wizard->animFrames[2].oCrystal.after_frame);
}

TEST_F(TaskAnimatedStoryTest, DataWithoutImagesFailsTheTask)
{
    EXPECT_EQ(ReadCase("story.json", "without_images"), nullptr);
    // The reason names the key that is lacking. A document without any data is read all the same,
    // so images are demanded only where there is data to hold them.
    EXPECT_NE(failure.find("images"), std::string::npos);
    EXPECT_NE(ReadCase("story.json", "without_data"), nullptr);
    // The camera cannot show a viewport without area.
    for (const char* name : {"zero_start_width", "zero_end_height"})
    {
        SCOPED_TRACE(name);
        // The text of the refusal before is cleared, so that it cannot satisfy the search for
        // "viewport" in this round.
        failure.clear();
        EXPECT_EQ(ReadCase("story.json", name), nullptr);
        EXPECT_NE(failure.find("viewport"), std::string::npos);
    }
}

TEST_F(TaskAnimatedStoryTest, StoryKeysImagesAndFramesAreRead)
{
    lesson->published = true;
    auto story = ReadAs<TaskAnimatedStory>("story.json", "story");
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(story->autoplay);
    EXPECT_TRUE(story->allowBgMusic);
    EXPECT_TRUE(story->isAllowBgMusic);
    EXPECT_TRUE(story->pauseAtFrameEnds);
    EXPECT_TRUE(story->isSilenceAudio);
    EXPECT_FLOAT_EQ(story->silenceDuration, 12.5f);
    EXPECT_EQ(story->bg_size, engine::Vec2(2048.0f, 1024.0f));
    EXPECT_EQ(story->bg_position, engine::Vec3(0.0f, 0.0f, 5.0f));
    ASSERT_EQ(story->storyEvents.size(), 1u);
    EXPECT_EQ(story->storyEvents[0].id, 2);
    EXPECT_TRUE(story->storyEvents[0].activeOnStart);
    EXPECT_EQ(story->storyEvents[0].sHendler.objId, "b");
    ASSERT_EQ(story->storyPauses.size(), 1u);
    EXPECT_FLOAT_EQ(story->storyPauses[0].ts, 3.5f);

    // The checks below address the images by position, so their order in story.json is part of the
    // test: image 0 carries nearly every key, image 3 a spine without animation and image 4 an
    // empty data list.
    ASSERT_EQ(story->storyImages.size(), 5u);
    const storyImage& fox = story->storyImages[0];
    EXPECT_EQ(fox.dataArr, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(fox.size, engine::Vec2(100.0f, 50.0f));
    EXPECT_EQ(fox.position, engine::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(fox.textContent, u"Run \u2013 fox");
    EXPECT_EQ(fox.textPhCorrectHex, "#00ff00ff");
    EXPECT_EQ(fox.textBubbleColorHex, "#111111ff");
    EXPECT_EQ(fox.textColorHex, "#000000ff");
    EXPECT_TRUE(fox.textInput);
    EXPECT_EQ(fox.bboxName, "door_open");
    EXPECT_EQ(fox.animName, "door");
    EXPECT_EQ(fox.bboxSpineId, 2);
    EXPECT_EQ(fox.animSpineId, 2);
    EXPECT_TRUE(fox.isClickable);
    EXPECT_TRUE(fox.isDraggable);
    EXPECT_EQ(fox.imagePath, Raster("fox.png"));
    // The spine is optional, so it has to be asked for before its fields are read.
    ASSERT_TRUE(fox.storySpine.has_value());
    EXPECT_EQ(fox.storySpine->id, 4);
    EXPECT_EQ(fox.storySpine->imageSize, engine::Vec2(100.0f, 50.0f));
    EXPECT_EQ(fox.storySpine->referenceHeight, 700);
    EXPECT_EQ(fox.storySpine->dataPath, Raster("fox.atlas"));
    ASSERT_EQ(fox.storySpine->animTS.size(), 1u);
    EXPECT_EQ(fox.storySpine->animTS[0].type, "fit");
    EXPECT_EQ(fox.storySpine->animTS[0].trackIdx, 0);
    EXPECT_TRUE(fox.storySpine->animTS[0].isNoTs);

    ASSERT_EQ(fox.objVisibilites.size(), 1u);
    const objVisibility& rule = fox.objVisibilites[0];
    EXPECT_TRUE(rule.isCorrect);
    // The actions at the start and at the end keep separate times and effect lists: 2 seconds with
    // the animation "a" on track 1, and 5 seconds with a rotation that names no animation.
    EXPECT_FLOAT_EQ(rule.sActionOnStart.ts, 2.0f);
    ASSERT_EQ(rule.sActionOnStart.effects.size(), 1u);
    EXPECT_EQ(rule.sActionOnStart.effects[0].animNames, std::vector<std::string>{"a"});
    EXPECT_EQ(rule.sActionOnStart.effects[0].trackIdx, 1);
    EXPECT_FLOAT_EQ(rule.sActionOnEnd.ts, 5.0f);
    ASSERT_EQ(rule.sActionOnEnd.effects.size(), 1u);
    EXPECT_EQ(rule.sActionOnEnd.effects[0].type, "rotate");
    EXPECT_TRUE(rule.sActionOnEnd.effects[0].animNames.empty());

    // The repeated id keeps no index; the next distinct one takes the index after the first.
    EXPECT_EQ(story->animationsIdMap, (std::map<std::string, int, std::less<>>{{"fox", 0}, {"owl", 1}}));
    EXPECT_EQ(log.Containing("Key fox already exists in animations IDs map.").size(), 1u);
    EXPECT_EQ(story->storyImages[2].animName, "");
    // A spine without animation is dropped from the image and the image itself stays. The log line
    // names the spine together with its task and lesson.
    EXPECT_FALSE(story->storyImages[3].storySpine.has_value());
    EXPECT_EQ(log.Containing("Spine id=7 not animated, remove it from T5 L12?!").size(), 1u);
    EXPECT_TRUE(story->storyImages[4].dataArr.empty());

    // The second frame has neither tags nor a phrase and is read with both empty, so neither of
    // them is required.
    ASSERT_EQ(story->FramesData.size(), 2u);
    const storyFrame& frame = story->FramesData[0];
    EXPECT_FLOAT_EQ(frame.start_timestamp, 0.5f);
    EXPECT_EQ(frame.start_size, engine::Vec2(10.0f, 20.0f));
    EXPECT_EQ(frame.end_position, engine::Vec2(3.0f, 4.0f));
    EXPECT_EQ(frame.frTags, (std::vector<std::string>{"intro", "a"}));
    EXPECT_EQ(frame.phraseText, u"Hello \u2026world");
    EXPECT_EQ(frame.highlight_ts, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_TRUE(frame.pauseAtEnd);
    EXPECT_EQ(frame.fitMode, PelTextBase::TextFitMode::FitEachLine);
    EXPECT_TRUE(story->FramesData[1].frTags.empty());
    EXPECT_TRUE(story->FramesData[1].phraseText.empty());
}

TEST_F(TaskAnimatedStoryTest, MapsCountTheirAnswerObjects)
{
    // The expected values follow from the number of answer objects in the map. One answer makes a
    // single choice and two do not. Without an answer there is nothing to get wrong: the map
    // counts as correct, its minimum is -1 and the check mark button is left out.
    struct Case
    {
        std::string_view name;
        bool single;
        bool alwaysCorrect;
        int minAnswers;
        bool checkMark;
    };
    const Case cases[] = {
        {"map_one_answer", true, false, 1, true},
        {"map_two_answers", false, false, 1, true},
        {"map_no_answers", true, true, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name));
        auto map = ReadAs<TaskAnimatedStory>("story.json", c.name);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->view, View::TaskMap);
        EXPECT_EQ(map->isSingleAnswer, c.single);
        EXPECT_EQ(map->isDoneButtonStarsAlwaysCorrect, c.alwaysCorrect);
        EXPECT_EQ(map->minAnswerCount, c.minAnswers);
        EXPECT_EQ(map->isShowCheckMarkButton, c.checkMark);
        EXPECT_EQ(map->AnswerStarsCount(), 1);
        EXPECT_FALSE(map->isProgressArea);
        EXPECT_TRUE(map->isShowNaviPanelAlways);
    }
    // The same document also reads as a TaskMap. Its first image starts visible and the two others
    // start hidden.
    auto map = ReadAs<TaskMap>("story.json", "map_one_answer");
    EXPECT_TRUE(map->storyImages[0].isVisible);
    EXPECT_FALSE(map->storyImages[1].isVisible);
    EXPECT_FALSE(map->storyImages[2].isVisible);
}

// Empty pieces are skipped, so "__answ__5" gives "answ" and "5". A missing group becomes "0", as
// in "keyb_2", and pieces after the third are ignored: "a_b_c_d" leaves out "d". An empty text
// gives an empty type and id but still the group "0".
TEST_F(TaskAnimatedStoryTest, SubTaskDataSplitsAtUnderscores)
{
    const std::tuple<std::string_view, std::string_view, std::string_view, std::string_view> cases[] = {
        {"answ_3_1", "answ", "3", "1"},  {"keyb_2", "keyb", "2", "0"},
        {"__answ__5", "answ", "5", "0"}, {"", "", "", "0"},
        {"a_b_c_d", "a", "b", "c"},
    };
    for (const auto& [data, type, id, group] : cases)
    {
        // The outputs start with a text that no case expects, so a value the function leaves
        // untouched fails the check.
        std::string subType = "x", stId = "x", stGroup = "x";
        TaskAnimatedStory::GetSubTaskData(data, subType, stId, stGroup);
        EXPECT_EQ(subType, type) << data;
        EXPECT_EQ(stId, id) << data;
        EXPECT_EQ(stGroup, group) << data;
    }
}

} // namespace
} // namespace pelluvia::test
