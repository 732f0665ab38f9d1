/*
 * Reads one text file and hands its contents to the app's localisation.
 */
#include "tests/support/app/SampleAppTexts.h"

#include "settings/Localization.h"
#include "tests/support/SourceDir.h"

#include "engine/io/FileSystem.h"

namespace test
{

bool LoadSampleAppTexts()
{
    const auto texts =
        engine::FileSystem::ReadText(SourceDir() / "resources" / "Preloaded" / "app_texts.any.tsv");
    // The && skips Init when nothing was read; Init's own false is passed on too.
    return texts && pelluvia::Localization::Init("", *texts);
}

} // namespace test
