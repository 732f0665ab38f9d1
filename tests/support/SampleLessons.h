#pragma once

#include <vector>

namespace test
{

// The numbers of the sample lessons (sample-content/lessons/*.json of the source tree), in
// increasing order: every one is in the catalogue and packed with the app, so tests of the
// shipped content follow the lessons as they are added.
std::vector<int> SampleLessonNumbers();

} // namespace test
