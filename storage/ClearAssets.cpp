/*
 * Decides from free disk space, the count of downloaded lessons and stored settings whether to
 * clear lesson media or suggest doing so. Both checks raise a signal whose listeners write their
 * number into a local variable, so with no listener it stays 0. The preference store may be
 * absent: reading then gives "not asked", and marking does nothing.
 */
#include "storage/ClearAssets.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"

#include "engine/io/Preferences.h"
#include "engine/text/Culture.h"

namespace pelluvia
{

namespace
{

int AskedBefore()
{
    const engine::Preferences* store = Settings::Store();
    return store ? store->GetInt(ClearAssets::askKey, 0) : 0;
}

// Every "10" that stands alone as a number becomes the count: "100" or "2010" stay as they are.
std::string WithCount(std::string text, int count)
{
    const std::string value = std::to_string(count);
    const auto isDigit = [&text](std::size_t at)
    { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    for (std::size_t at = text.find("10"); at != std::string::npos; at = text.find("10", at))
    {
        if ((at > 0 && isDigit(at - 1)) || isDigit(at + 2))
        {
            at += 2;
            continue;
        }
        text.replace(at, 2, value);
        // Continues behind the inserted number. With a count of 10 the search would otherwise find
        // its own replacement for ever.
        at += value.size();
    }
    for (std::size_t at = text.find('~'); at != std::string::npos; at = text.find('~', at + 2))
        text.replace(at, 1, "\n\n");
    return text;
}

} // namespace

std::string ClearAssets::ConvertToMB(float bytes)
{
    return engine::Culture::FormatFixed(static_cast<double>(bytes) / 1048576.0, 1) + " " +
           Localization::Translate("Megabyte");
}

int ClearAssets::CheckIfNeedClearLessonAssets(float freeSpaceTreshold, float ageTreshold)
{
    if (!AutoClearOn()) return 0;
    const std::int64_t free = Storage::FreeSpace();
    if (free == Storage::NO_INFORMATION_AVAILABLE) return 0;
    // The integer division drops the fraction before comparing: 199.9 MiB free counts as 199 and
    // is below a threshold of 200.
    if (static_cast<float>(free / 1048576) >= freeSpaceTreshold) return 0;
    int cleared = 0;
    clearingOldLessons.Raise(ageTreshold, cleared);
    if (cleared > 0)
        Dbg::Log("Auto-cleared " + std::to_string(cleared) + " lessons, " +
                 engine::Culture::FormatFixed(static_cast<double>(free) / 1048576.0, 1) + " MB were free.");
    return cleared;
}

void ClearAssets::CheckIfNeedAskClearAssets()
{
    const std::int64_t free = Storage::FreeSpace();
    if (free == Storage::NO_INFORMATION_AVAILABLE || AskedBefore() != 0) return;
    int count = 0;
    countingDownloadedLessons.Raise(count);
    const double freeGiB = static_cast<double>(free) / 1073741824.0;
    // The fewer the lessons, the less space must be left: 12 lessons with 0.6 GiB free do not ask,
    // with 0.4 GiB they do. The last two conditions ignore free space.
    const bool ask = (count >= 21 && freeGiB < 1.0) || (count >= 11 && freeGiB < 0.5) ||
                     (count >= 6 && freeGiB < 0.12) ||
                     count > Features::GetInt("dwnldedLsnCntForAskClrAssets", 50) ||
                     (AppRoot::DaysSinceInstall() >= 15 && count >= 6);
    if (!ask) return;
    suggestionRequested.Raise(Localization::Translate("ClearDiskTitle"),
                              WithCount(Localization::Translate("DownloadedMoreThan"), count));
    // Recorded whatever the listeners do with the suggestion, so it is raised once.
    MarkAsked();
}

bool ClearAssets::AutoClearOn()
{
    return Settings::HasFlag(autoClearFlag);
}

void ClearAssets::SetAutoClearOn(bool value)
{
    Settings::SetFlag(autoClearFlag, value);
}

void ClearAssets::MarkAsked()
{
    if (engine::Preferences* store = Settings::Store()) store->SetInt(askKey, 1);
}

} // namespace pelluvia
