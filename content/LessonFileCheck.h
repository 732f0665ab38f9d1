#pragma once

#include "content/Lesson.h"

#include "engine/text/Regex.h"

#include <string>
#include <vector>

namespace pelluvia
{

// Whether every file a lesson document names is on the device. The checks do not parse the
// JSON: they scan the held text for quoted file names with one pattern per kind and compare
// against one listing per folder, names compared without regard to letter case. A file for
// which the server answered an HTTP error for the current lesson JSON counts as present.
class LessonFileCheck final
{
public:
    LessonFileCheck() = delete;

    // Quoted names: a double quote, word characters or hyphens, a point, an extension of the
    // group (any letter case), a double quote. Audio is the platform's audio extension.
    struct PatternSet
    {
        engine::Regex regExImages;
        engine::Regex regExSvg;
        engine::Regex regExAllImages;
        engine::Regex regExAudio;
        engine::Regex regExAll;
    };
    // Built once, on first use.
    static const PatternSet& Patterns();

    // The names of a task that borrows another lesson's media ("original_lesson_id") are looked
    // for, and listed as missing, in the same kind of folder of that lesson; the other names in
    // `folders`. Missing files join `missing` (when given) as folder + name, the first folder's.
    static bool DoAllFilesMatchAtPath(const Lesson& lesson, const engine::Regex& pattern,
                                      const std::vector<std::string>& folders,
                                      std::vector<std::string>* missing, bool verbose);
    static bool AreAllFilesForAssetTypePresent(Lesson& lesson, Lesson::AssetType type,
                                               std::vector<std::string>* missing, bool verbose);
    // Fast when the last full check passed and the JSON and lesson picture still exist; a
    // failing check marks the lesson not downloaded.
    static bool AreAllFilesPresent(Lesson& lesson);
    static bool IsLocalJsonPresent(const Lesson& lesson);

private:
    // A piece of the lesson document's text and the folders that hold the files it names.
    struct NamedFiles
    {
        std::string text;
        std::vector<std::string> folders;
    };
    // The document without its borrowing tasks first, then each borrowing task alone.
    static std::vector<NamedFiles> SplitByMediaLesson(const Lesson& lesson,
                                                      const std::vector<std::string>& folders);
    static bool MatchNames(const Lesson& lesson, const engine::Regex& pattern, const NamedFiles& part,
                           std::vector<std::string>* missing, bool verbose);
};

} // namespace pelluvia
