#pragma once

#include "content/tasks/TaskWithResult.h"

#include <functional>
#include <string>
#include <vector>

namespace pelluvia
{

// The model of "mark_words" tasks: a verse whose marked words stand between "[" and "]" (or
// "{" and "}"), with the verse reference split off its end.
class TaskMarkWords final : public TaskWithResult
{
public:
    enum class View
    {
        Default = 0,
        Colorize = 1,
    };
    // Called per marked word: its text (with the opening bracket), its start index, its
    // segment and the verse length given to CreateMarkWordsObj.
    using MarkedWordCallback =
        std::function<void(const std::u16string& word, int start, int segment, int maxLength)>;

    std::string ThumbnailAlias() const override { return "tn_mark"; }
    bool UpdateFromJson(const engine::Json& node) override;

    // The verse without its reference; spaces inside brackets are repaired (with developer
    // warnings). Sets verseNum to the reference in italics mark-up.
    std::u16string VerseNumPreProcessing(std::u16string verseText);
    // Scans the marked words. In segment mode it appends each word's segment to segmentList;
    // otherwise it calls the callback with the segments the segment pass found.
    void CreateMarkWordsObj(std::u16string_view verseText, bool segmentMode, int maxLength,
                            const MarkedWordCallback& callback);

    std::u16string verse;
    bool strikeOut = false;
    bool highlightColorPresent = false;
    // "no_count" or "auto_count" (empty when the JSON has no "mode").
    std::string mode = "no_count";
    View view = View::Default;
    std::u16string verseNum;
    bool isDrawMenu = true;
    // For each marked word, the number of the verse segment it stands in.
    std::vector<int> segmentList;
};

} // namespace pelluvia
