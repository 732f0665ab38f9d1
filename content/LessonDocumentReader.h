#pragma once

#include "content/Lesson.h"

#include <string_view>

namespace pelluvia
{

// Accepts a lesson JSON text into a Lesson: the header fields, the media folders for the
// device's resolution, the archive metadata of every asset kind and, below NoTaskParsing,
// the task list. Accepting the held text again without task parsing costs one comparison.
// A text that does not parse is logged and leaves the document as it was.
class LessonDocumentReader final
{
public:
    LessonDocumentReader() = delete;

    static bool Read(Lesson& lesson, std::string_view lessonJson, Lesson::TaskParsing taskParsing);
    // The same for a text the caller has parsed already; `root` must be the parse of `lessonJson`.
    static void Read(Lesson& lesson, std::string_view lessonJson, const engine::Json& root,
                     Lesson::TaskParsing taskParsing);

private:
    // Clears the all-files-present flag for a new text; true when the held text comes again
    // without task parsing, so there is nothing to read.
    static bool IsHeldAgain(Lesson& lesson, std::string_view lessonJson, Lesson::TaskParsing taskParsing);
    static void Accept(Lesson& lesson, std::string_view lessonJson, const engine::Json& root,
                       Lesson::TaskParsing taskParsing);
    static void ReadHeader(Lesson& lesson, const engine::Json& root);
    static void ReadAssetsMeta(Lesson& lesson, const engine::Json& root, const std::string& resolution);
};

} // namespace pelluvia
