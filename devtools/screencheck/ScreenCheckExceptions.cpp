/*
 * Decides whether a screen finding is an accepted result of the app's design, by holding it
 * against a fixed list of rules. Excuse goes through the list from the top and hands back the
 * first entry whose conditions all hold, while Table shows the same list to other code. The
 * conditions are the finding's kind, pieces of the two object paths, the text shown, the task type
 * and, for some sizes, a lower limit loosened by sizeRounding. The list is constant, so lookups
 * change nothing, the calls need no order and results stay valid while the program runs.
 */
#include "devtools/screencheck/ScreenCheckExceptions.h"

#include <array>

namespace pelluvia
{

namespace
{

using Kind = ScreenFinding::Kind;

// A fixed size measured on the screen may come out this much smaller (scene units).
constexpr float sizeRounding = 0.5f;

// Fields go by position: kind, object part, text, over part, reason, then optionally task type and
// fixed size. An entry that sets only the size must therefore write {} for the task type first, as
// the /Date one does. An overlap may name its two objects either way round, so the popup has an
// entry for each side. A part ending in a slash, such as /ResultStar/, covers only what lies below
// that object; one without, such as /area_, covers every name that starts so. The space in
// "bubbleArea /" is compared like any other character and must stay. Order, missing, blank and
// layout findings have no entry.
constexpr std::array entries{
    ScreenCheckExceptions::Entry{
        Kind::size, "/wheelAiming/WheelAdj/", "", "",
        "the age wheel's and the code lock's numbers and words turn on a drum: towards its rim they "
        "are foreshortened and their taps narrow by design; the one in the drum's window is full size"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/", "", "/ResultStar/",
        "the reward star flies in front of the task at the reward moment by design; what it hides "
        "is not read then"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/LessonScene/Task/", "", "/DonePanelOverlay/DoneReward/",
        "when a task is done the reward character slides down in front of the task over the "
        "done overlay by design (the old navigation style); what it hides is not read then"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "Objects/LessonScene/ResultStar/", "", "",
        "the reward star flies in front of the task at the reward moment by design, its number over "
        "the task's texts; what it hides is not read then (the result screen's own star is checked)"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/AchievementPopup/", "", "",
        "the new-achievement popup slides in from the top at message depth over the top bar's star "
        "and diamond counts, and leaves after a few seconds by design; the counts are read after it"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/", "", "/AchievementPopup",
        "the new-achievement popup slides in from the top at message depth over the top bar's star "
        "and diamond counts, and leaves after a few seconds by design; the counts are read after it"},
    ScreenCheckExceptions::Entry{
        Kind::legibility, "/scoreText", "", "",
        "the number of diamonds a task grants grows over its diamond and fades out within a second "
        "by design: it is seen, not read, and the diamonds fly to the counter that shows the sum"},
    ScreenCheckExceptions::Entry{Kind::overlap, "/oScoreFly/", "", "",
                                 "the score of a right answer flies up over the task and fades within a "
                                 "moment by design: it is seen, not read"},
    ScreenCheckExceptions::Entry{Kind::legibility, "/oScoreFly/", "", "",
                                 "the score of a right answer flies up over the task and fades within a "
                                 "moment by design: it is seen, not read"},
    ScreenCheckExceptions::Entry{Kind::offScreen, "/oScoreFly/", "", "",
                                 "the score of a right answer rises by six tenths of the screen's height "
                                 "from the answer in under two seconds while it fades, by design: from an "
                                 "answer in the upper half it leaves over the top edge"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "Objects/TopBar/", "", "/oScoreFly/",
        "the score of a right answer low on a tall screen rises by six tenths of its height while it "
        "fades, by design, and may pass over the top bar's counters on its way out: it is seen, not "
        "read, and the counters read in full once it has passed"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/LessonScene/Task/", "", "Objects/TopBar/",
        "the top bar slides down over the task's title when a score changes and slides back up after "
        "a few idle seconds by design (counters in the bar, its position fixed); the title is read "
        "before and after it"},
    ScreenCheckExceptions::Entry{
        Kind::offScreen, "Objects/TopBar/star_score", "", "",
        "the half-hidden top bar keeps its upper half above the window by design, with the counters "
        "in it at their fixed place; a tap on its visible half brings the whole bar down"},
    ScreenCheckExceptions::Entry{
        Kind::offScreen, "Objects/TopBar/diamond_score", "", "",
        "the half-hidden top bar keeps its upper half above the window by design, with the counters "
        "in it at their fixed place; a tap on its visible half brings the whole bar down"},
    ScreenCheckExceptions::Entry{
        Kind::offScreen, "Objects/star_score", "", "",
        "in the old navigation style a counter waits just above the window's top edge and slides "
        "down into the window when its score changes, and back up once it has stood idle, by design; "
        "it is read while it stands in the window"},
    ScreenCheckExceptions::Entry{
        Kind::offScreen, "Objects/diamond_score", "", "",
        "in the old navigation style a counter waits just above the window's top edge and slides "
        "down into the window when its score changes, and back up once it has stood idle, by design; "
        "it is read while it stands in the window"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/DonePanelOldObj/Panel/phrTextObj", "", "",
        "the old navigation style's task-done panel is a see-through veil of 0.7 black over the "
        "bottom of the task by design: the task's texts show dimly through it under the panel's own "
        "words, and are not read while the panel is up"},
    ScreenCheckExceptions::Entry{
        Kind::size, "Objects/TopBar/star_score", "", "",
        "a counter's tap area is its frame, whose height also places the counter in the top bar, so "
        "a taller one would move the drawn counter; around it the whole bar answers a tap"},
    ScreenCheckExceptions::Entry{
        Kind::size, "Objects/TopBar/diamond_score", "", "",
        "a counter's tap area is its frame, whose height also places the counter in the top bar, so "
        "a taller one would move the drawn counter; around it the whole bar answers a tap"},
    ScreenCheckExceptions::Entry{
        Kind::offScreen, "/TaskTextReader/Button_", "", "",
        "the text reader's 50-unit play/pause button has its centre five paddings less 25 units above "
        "the navigation bar's top by design: at 720 px height its lower tenth reaches the bar's upper "
        "edge, above the bar's own buttons, and the whole button still takes a tap"},
    ScreenCheckExceptions::Entry{
        Kind::offScreen, "/TaskMatch/Stickers/Sticker", "", "",
        "the letter-match stickers are by design as tall as the space from the frame to the screen's "
        "lower edge less two margins, in one row centred on the strip above the navigation bar: on a "
        "landscape screen their lower tenth reaches under the bar, and a press there still picks the "
        "sticker, as it takes every hit under the finger"},
    ScreenCheckExceptions::Entry{
        Kind::size,
        "/Date",
        "",
        "",
        "a chat message's time line has the chat's date font size of 15 units, under the "
        "message it dates: it tells when, not what to do, and the message itself is "
        "full size; drawn smaller than 15 it is not excused",
        {},
        15.0f},
    ScreenCheckExceptions::Entry{
        Kind::size,
        "/TaskMemorizeKeyVerse/BestResult/BRTrfm/BestResultString",
        "",
        "",
        "the key-verse counter rests at its resting scale of 0.65 and its best-result line has the "
        "counter's best-result font size of 20 units, 13 at rest: it is the counter's side note, and "
        "the counter grows to full size with its best result each time it counts; drawn smaller than "
        "13 it is not excused",
        {},
        13.0f},
    ScreenCheckExceptions::Entry{
        Kind::offScreen, "/TaskMemorizeKeyVerse/prefTimerScope/", "", "",
        "the sea battle's periscope countdown waits above the window and, at the first hit, glides down into "
        "the instruction's place in 2 s while the instruction glides up out of the window, by design: the "
        "two pass each other and leave the window only while they glide"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/TaskMemorizeKeyVerse/prefTimerScope/", "", "",
        "the sea battle's periscope countdown waits above the window and, at the first hit, glides down into "
        "the instruction's place in 2 s while the instruction glides up out of the window, by design: the "
        "two pass each other and leave the window only while they glide"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/wheelAiming/WheelAdj/", "", "/wheelAiming/wheelFrame",
        "a wheel's numbers and words turn on a drum behind the wheel's own frame by design: the frame "
        "shows the one in its window whole and those passing its rim go under it"},
    ScreenCheckExceptions::Entry{
        Kind::offScreen, "/TaskMemorizeKeyVerse/bubbleArea /BubbleUI/", "", "",
        "at the sea battle's first hit its instruction bubble glides up out of the window in 2 s while "
        "the periscope countdown glides down into its place, by design; it comes back when the "
        "countdown leaves",
        "memorize_key_verse_sea_battle"},
    ScreenCheckExceptions::Entry{
        Kind::legibility, "/TaskMemorizeKeyVerse/bubbleArea /BubbleUI/", "", "",
        "at the sea battle's first hit its instruction bubble glides up out of the window in 2 s while "
        "the dark periscope countdown glides down over it into its place, by design; it is read before "
        "the first hit and after the countdown leaves",
        "memorize_key_verse_sea_battle"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/Chat/InputArea/BottomPanel/content/ChooseItem_", "", "/DonePanelOldObj/",
        "the chat's answer buttons stay once the right answer is chosen, so that a child may choose "
        "again, and the old navigation's done panel slides up over the bottom of a done task, both "
        "by design; the buttons were read before the answer and show again when the panel is closed"},
    ScreenCheckExceptions::Entry{
        Kind::legibility, "/TaskMemorizeKeyVerse/prefTimerScope/", "", "",
        "the sea battle's countdown takes the instruction's place at the top, where the top bar slides "
        "down over it when the hit's diamonds are counted and back up after a few idle seconds by "
        "design; on its own dark scope it reads in full"},
    ScreenCheckExceptions::Entry{
        Kind::legibility, "/TextByLetters/LettersAnimated/newCharFly", "", "",
        "when a key-verse task starts, the verse's hidden letters fly once from their cells to the "
        "keys or tiles showing them in 0.6 s while fading out, by design: they show where each letter "
        "is to be found and are not read; the keys and tiles themselves read in full"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/TextByLetters/LettersAnimated/newCharFly", "", "",
        "when a key-verse task starts, the verse's hidden letters fly once from their cells to the "
        "keys or tiles showing them in 0.6 s while fading out, passing over other letters by design; "
        "they land on their own key or tile and are gone"},
    ScreenCheckExceptions::Entry{
        Kind::size, "/TaskMemorizeKeyVerse/BestResult", "", "",
        "the key-verse counter rests at 0.65 of its size, one line high (26 px) by design, and "
        "answers no tap in this task (it has no click handler); it grows to full size each time "
        "it counts"},
    ScreenCheckExceptions::Entry{
        Kind::legibility, "/TaskFillBlanks/workArea/silhouette_", "", "",
        "once the last copy of a word tile is taken its place keeps a faint silhouette, a grey "
        "face at a quarter alpha with its word in white at a quarter alpha, by design: it marks "
        "where the tile lay and is not read; the tile itself is in the text"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/word_dcr/prefLetter2/letMesh", "", "",
        "a found word is typed into its blank letter by letter, each letter growing to twice its "
        "size over its neighbours and back within 0.28 s by design: it is seen, not read, and the "
        "typed word stays at its size"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/wordsMesh", "", "/word_dcr/prefLetter2",
        "the word search's description keeps each missing word's width as a run of transparent "
        "dashes by design, and the word's letter boxes stand over that blank: nothing drawn lies "
        "under the boxes, the letters in them are the word"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/area_", "", "/almaz_",
        "when a story that the child taps pauses, each figure shows its own diamond on itself, at a "
        "finger's size, by design: the diamond is what the child taps then, and it starts the story "
        "again; the figure's tap area under it answers once the story plays on"},
    ScreenCheckExceptions::Entry{
        Kind::legibility, "/PelInputText/content/prefTextMesh", "", "",
        "an empty input field shows its placeholder at 0.3 of the text colour by design, so that it "
        "is not taken for typed text; the first typed letter shows in the full text colour"},
    ScreenCheckExceptions::Entry{
        Kind::picture, ".png", "", "",
        "the colouring screen shows its picture as the child's painting: a texture of its own, made "
        "from the picture's outlined areas and painted as the child colours them, so the lesson's "
        "file is not drawn under its own name; the painting is the screen's content",
        "colorize_image"},
    ScreenCheckExceptions::Entry{
        Kind::picture, ".png", "", "",
        "the unjumble task in its images view plays on the letters screen, which shows the words' "
        "shuffled letters and not the pictures the lesson gives them: the letters are the screen's "
        "content",
        "unjumble_images"},
    ScreenCheckExceptions::Entry{
        Kind::legibility, "/TeacherModeLabel", "", "",
        "the teacher switch's label is dimmed to a little over half while the switch is off, by "
        "design, to say the grown-ups' mode is off; it reads in full once switched on"},
};

} // namespace

// The span looks at the array itself, not at a copy, so its elements have the same addresses as
// the pointers Excuse returns. A caller can therefore tell which entries were used by comparing
// pointers, or get an index by subtracting data() from one: a result equal to data() + 2 is the
// third entry. Such an index shifts when an entry is put in above it, so it should not be kept
// from one build to the next. The array is initialised at compile time, which makes the call valid
// even from the static initialisers of other source files.
std::span<const ScreenCheckExceptions::Entry> ScreenCheckExceptions::Table()
{
    // The array converts to a span of const Entry by itself, and the length comes with it. That
    // length is deduced from the number of initialisers, so an added entry needs no count changed
    // here or above. The same deduction is why each initialiser spells out its type: bare braces
    // would give the compiler no element type to deduce. The array is local to this source file,
    // so other code reaches it only through this span and through Excuse, and can change it
    // through neither. The strings inside are views of literals, so an Entry copied out of the
    // span stays usable too.
    return entries;
}

// The finding must be filled in before the call. An empty object path fits no entry, because every
// entry has a non-empty object part, so a logged warning is not excused. A size left at its
// default of 0 lies below every fixed size in the table, so the entries that set one refuse it.
// The task type is compared whole, unlike the paths: "unjumble_images" fits its entry, "unjumble"
// does not. When it is empty, the entries bound to a task type are passed over and the others
// still apply. The result belongs to the table: it must not be freed, and it may outlive the
// finding.
const ScreenCheckExceptions::Entry* ScreenCheckExceptions::Excuse(const ScreenFinding& finding,
                                                                  std::string_view taskType)
{
    // A failed condition drops only this entry; those after it are still tried, so a finding
    // refused by one can be excused by a later, broader one. Paths are searched for the exact
    // characters. For example, a task title with the star's number over it fits the /ResultStar/
    // entry; reported the other way round, with the star as the object, it fails there on the over
    // path and fits the Objects/LessonScene/ResultStar/ entry. With a fixedSize of 15 and
    // sizeRounding 0.5 the limit is 14.5: a size of 14.5 still fits, 14.4 does not. A fixedSize of
    // 0 sets no limit.
    for (const Entry& entry : entries)
        if (entry.kind == finding.kind && finding.object.find(entry.objectPart) != std::string::npos &&
            (entry.text.empty() || entry.text == finding.text) &&
            (entry.overPart.empty() || finding.over.find(entry.overPart) != std::string::npos) &&
            (entry.taskType.empty() || entry.taskType == taskType) &&
            !(finding.kind == Kind::size && entry.fixedSize > 0.0f &&
              finding.size < entry.fixedSize - sizeRounding))
            return &entry;
    // No entry fits. The kind counts as much as the place: a legibility finding on
    // Objects/AchievementPopup/Title ends here, since the popup is listed for overlap alone. An
    // overlap whose over path is empty ends here too, unless an entry without an over part fits
    // its object, because a non-empty part is never found in an empty string. Callers must test
    // for null before they read the reason. Reordering the entries cannot change whether a finding
    // ends here, only which entry, and so which reason, is returned when several fit.
    return nullptr;
}

} // namespace pelluvia
