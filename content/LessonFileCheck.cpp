#include "content/LessonFileCheck.h"

#include "app/CommonUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "settings/Settings.h"
#include "storage/Storage.h"

#include "engine/io/JsonUtil.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace pelluvia
{
namespace
{
using AssetType = Lesson::AssetType;
using Method = Lesson::DownloadMethod;

engine::Regex QuotedName(std::string_view extensions)
{
    return engine::Regex("\"[\\w\\-]+\\.(?i)(" + std::string(extensions) + ")\"");
}

std::u16string Folded(std::u16string_view text)
{
    return engine::Culture::ToLower(text);
}

std::uint64_t JsonRemoteTs(const Lesson& lesson)
{
    return lesson.assetsMeta.size() > 0 ? lesson.assetsMeta[0].remoteTs : 0;
}

// The lesson's own picture must exist, unless it is a system lesson or names no file. One the
// server answered with an HTTP error for the current lesson JSON is not demanded again, or a
// lesson whose picture the server lacks could never count as downloaded.
bool IsLessonPictureInPlace(const Lesson& lesson)
{
    return lesson.isSystem || Storage::GetFileName(lesson.imagePath).empty() ||
           Storage::FileExists(lesson.imagePath) ||
           Settings::IsHttpErrorForAsset(lesson.imagePath, JsonRemoteTs(lesson));
}

// As IsLessonPictureInPlace, with a warning; a missing picture joins `missing` (when given)
// unless it is listed already.
bool IsLessonPicturePresent(const Lesson& lesson, bool verbose, std::vector<std::string>* missing)
{
    if (IsLessonPictureInPlace(lesson)) return true;
    if (lesson.WasDownloaded() || verbose)
        Dbg::LogWarning("Lesson " + lesson.language + "_" + std::to_string(lesson.number) +
                        " doesn't have image path " + lesson.imagePath +
                        " needed for current resolution!! Need to redownload.");
    if (missing && std::find(missing->begin(), missing->end(), lesson.imagePath) == missing->end())
        missing->push_back(lesson.imagePath);
    return false;
}

bool IsConsoleReport(const Lesson& lesson)
{
    return lesson.WasDownloaded() && PelluviaController::isSandboxExist;
}
} // namespace

const LessonFileCheck::PatternSet& LessonFileCheck::Patterns()
{
    static const PatternSet patterns = []
    {
        const std::string audio = CommonUtils::GetAudioFormatExtension();
        return PatternSet{QuotedName("png|jpg|jpeg|txt"), QuotedName("svg"),
                          QuotedName("png|jpg|jpeg|txt|svg"), QuotedName(audio),
                          QuotedName("png|jpg|jpeg|txt|svg|" + audio)};
    }();
    return patterns;
}

bool LessonFileCheck::DoAllFilesMatchAtPath(const Lesson& lesson, const engine::Regex& pattern,
                                            const std::vector<std::string>& folders,
                                            std::vector<std::string>* missing, bool verbose)
{
    if (lesson.jsonString.empty()) return false;
    std::vector<NamedFiles> parts = SplitByMediaLesson(lesson, folders);
    bool allPresent = true;
    for (const NamedFiles& part : parts)
    {
        if (MatchNames(lesson, pattern, part, missing, verbose)) continue;
        allPresent = false;
        if (!missing) return false;
    }
    return allPresent;
}

std::vector<LessonFileCheck::NamedFiles>
LessonFileCheck::SplitByMediaLesson(const Lesson& lesson, const std::vector<std::string>& folders)
{
    std::vector<NamedFiles> parts{{lesson.jsonString, folders}};
    if (lesson.jsonString.find("\"original_lesson_id\"") == std::string::npos) return parts;
    std::optional<engine::Json> document = engine::JsonUtil::Parse(lesson.jsonString);
    engine::Json* tasks = document ? engine::JsonUtil::GetArray(*document, "tasks") : nullptr;
    if (!tasks) return parts;
    // The same kind of folder of the lesson whose media the task borrows. A folder of another
    // kind has no counterpart there, nor has a lesson whose document is not on the device yet
    // (its own download brings those files): both are left out.
    const auto counterparts = [&](const Lesson& other)
    {
        std::vector<std::string> mapped;
        for (const std::string& folder : folders)
        {
            const std::string& counterpart = folder == lesson.rasterImagesPath   ? other.rasterImagesPath
                                             : folder == lesson.vectorImagesPath ? other.vectorImagesPath
                                             : folder == lesson.audiosPath       ? other.audiosPath
                                                                                 : std::string();
            if (!counterpart.empty()) mapped.push_back(counterpart);
        }
        return mapped;
    };
    engine::Json own = engine::Json::array();
    for (engine::Json& task : *tasks)
    {
        if (!engine::JsonUtil::Has(task, "original_lesson_id"))
        {
            own.push_back(std::move(task));
            continue;
        }
        // A task whose lesson is not in the catalogue is shown as an error task: it needs no files.
        const std::shared_ptr<Lesson> other =
            Lesson::GetLessonByNumber(engine::JsonUtil::GetInt(task, "original_lesson_id"));
        std::vector<std::string> otherFolders = other ? counterparts(*other) : std::vector<std::string>();
        if (!otherFolders.empty()) parts.push_back({engine::JsonUtil::Dump(task), std::move(otherFolders)});
    }
    *tasks = std::move(own);
    parts.front().text = engine::JsonUtil::Dump(*document);
    return parts;
}

bool LessonFileCheck::MatchNames(const Lesson& lesson, const engine::Regex& pattern, const NamedFiles& part,
                                 std::vector<std::string>* missing, bool verbose)
{
    const std::vector<std::string>& folders = part.folders;
    const std::u16string text = engine::Utf::ToUtf16(part.text);
    std::vector<std::u16string> names;
    std::unordered_set<std::u16string> seen;
    for (const engine::RegexMatch& match : pattern.Matches(text))
        if (seen.insert(match.Value()).second) names.push_back(match.Value());
    if (names.empty()) return true;

    std::unordered_set<std::u16string> onDisk;
    for (const std::string& folder : folders)
        if (const auto files = Storage::GetFileNamesList(folder))
            for (const std::string& file : *files)
                onDisk.insert(Folded(
                    engine::Utf::ToUtf16(std::string_view(file).substr(file.starts_with('/') ? 1 : 0))));

    const std::uint64_t jsonTs = JsonRemoteTs(lesson);
    bool allPresent = true;
    for (const std::u16string& quoted : names)
    {
        const std::u16string name16 = quoted.substr(1, quoted.size() - 2);
        if (onDisk.count(Folded(name16)) > 0) continue;
        const std::string name = engine::Utf::ToUtf8(name16);
        if (verbose || (lesson.WasDownloaded() && !lesson.isSystem))
            Dbg::LogDevWarning("DoAllFilesMatchAtPath missing file: " + name, "missing file on disk: " + name,
                               "DoAllFilesMatchAtPath", true);
        // Checked against every folder searched: the first folder alone would not exempt a
        // file of another folder that the server could not deliver.
        const bool httpError = std::any_of(folders.begin(), folders.end(),
                                           [&](const std::string& folder)
                                           { return Settings::IsHttpErrorForAsset(folder + name, jsonTs); });
        if (httpError) continue;
        allPresent = false;
        if (!missing) return false;
        missing->push_back((folders.empty() ? std::string() : folders.front()) + name);
    }
    return allPresent;
}

bool LessonFileCheck::AreAllFilesForAssetTypePresent(Lesson& lesson, AssetType type,
                                                     std::vector<std::string>* missing, bool verbose)
{
    if (lesson.isSynthetic) return true;
    if (Settings::LoadAllFromWeb()) return false;
    const PatternSet& patterns = Patterns();
    const Method method = lesson.downloadMethod;
    const std::vector<std::string> allFolders = {lesson.rasterImagesPath, lesson.vectorImagesPath,
                                                 lesson.audiosPath};
    bool ok = true;
    switch (type)
    {
    case AssetType::jsonFile:
        ok = IsLocalJsonPresent(lesson);
        if (ok && lesson.jsonString.empty())
        {
            const auto text = Storage::ReadString(lesson.jsonPath);
            ok = text && lesson.UpdateFromJson(*text, Lesson::TaskParsing::NoTaskParsing);
        }
        break;
    case AssetType::imagesZip:
    case AssetType::imagesLocalizedZip:
        if (method == Method::filesStreamImages || method == Method::filesStreamAll) return true;
        {
            // Without its own picture, and its image archive of this version not yet taken, a
            // lesson is not on the device yet: it lists nothing, so the download takes the archive,
            // which also holds the pictures and drawings a server may not serve one by one. Once
            // taken, a picture the archive lacked is listed and asked for alone.
            const auto at = static_cast<std::size_t>(type);
            const bool archiveToTake = at < lesson.assetsMeta.size() && lesson.assetsMeta[at].HasArchive() &&
                                       lesson.assetsMeta[at].cachedTs != lesson.assetsMeta[at].remoteTs;
            if (archiveToTake && !IsLessonPictureInPlace(lesson))
            {
                ok = IsLessonPicturePresent(lesson, verbose, nullptr);
                break;
            }
            // Every folder is walked past a gap, and the lesson picture joins the list: the download
            // fetches what is listed one by one, so a list stopped at the first gap would leave the
            // other pictures (for a lesson without an image archive, all of them) never asked for.
            const bool raster = DoAllFilesMatchAtPath(lesson, patterns.regExImages, {lesson.rasterImagesPath},
                                                      missing, verbose);
            const bool vector =
                DoAllFilesMatchAtPath(lesson, patterns.regExSvg, {lesson.vectorImagesPath}, missing, verbose);
            ok = IsLessonPicturePresent(lesson, verbose, missing) && raster && vector;
            break;
        }
    case AssetType::audiosZip:
    case AssetType::audiosLocalizedZip:
    case AssetType::spineAudiosZip:
        if (method == Method::filesStreamAudio || method == Method::filesStreamAll) return true;
        ok = DoAllFilesMatchAtPath(lesson, patterns.regExAudio, {lesson.audiosPath}, missing, verbose);
        break;
    case AssetType::assetsAmount:
        if (method == Method::filesStreamAll) return true;
        if (method == Method::filesStreamImages)
            ok = DoAllFilesMatchAtPath(lesson, patterns.regExAudio, allFolders, nullptr, verbose);
        else
            ok = IsLessonPicturePresent(lesson, verbose, nullptr) &&
                 DoAllFilesMatchAtPath(
                     lesson, method == Method::filesStreamAudio ? patterns.regExAllImages : patterns.regExAll,
                     allFolders, nullptr, verbose);
        break;
    case AssetType::alphabetImagesZip:
    case AssetType::iconFile:
        return true;
    }
    if (ok) return true;

    if (missing && !missing->empty() && (verbose || (lesson.WasDownloaded() && !lesson.isSystem)))
    {
        std::string names;
        for (const std::string& path : *missing)
            names += Storage::GetFileName(path) + ";";
        Dbg::SendEventOnWarning("missing files on disk", Storage::GetFileName(missing->front()), "assets",
                                lesson.language, lesson.number, 0, names, IsConsoleReport(lesson));
    }
    return false;
}

bool LessonFileCheck::AreAllFilesPresent(Lesson& lesson)
{
    if (lesson.AreAllFilesPresentReturnedTrue && Storage::FileExists(lesson.jsonPath) &&
        IsLessonPictureInPlace(lesson))
        return true;
    if (AreAllFilesForAssetTypePresent(lesson, AssetType::jsonFile, nullptr, false) &&
        AreAllFilesForAssetTypePresent(lesson, AssetType::assetsAmount, nullptr, false))
    {
        lesson.AreAllFilesPresentReturnedTrue = true;
        return true;
    }
    lesson.SetWasDownloaded(false);
    return false;
}

bool LessonFileCheck::IsLocalJsonPresent(const Lesson& lesson)
{
    if (!lesson.jsonPath.empty() && Storage::FileExists(lesson.jsonPath)) return true;
    if (!lesson.WasDownloaded()) return false;
    if (lesson.jsonPath.empty())
        Dbg::SendEventOnWarning("path not set", "lesson.jsonPath", "assets", lesson.language, lesson.number,
                                0, "", true);
    else
        Dbg::SendEventOnWarning("missing file on disk", Storage::GetFileName(lesson.jsonPath), "assets",
                                lesson.language, lesson.number, 0, "", IsConsoleReport(lesson));
    return false;
}

} // namespace pelluvia
