#pragma once

namespace test
{

// Loads the sample content's app texts (the built-in "Preloaded/app_texts.any.tsv" of the source
// tree) into the app's localisation, so that screens drawn in tests show words, not keys.
// False when the file is missing or unreadable.
bool LoadSampleAppTexts();

} // namespace test
