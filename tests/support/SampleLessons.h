#pragma once

#include <vector>

namespace test
{

// The lessons of the sample catalogue (the "lessons" of sample-content/content.json in the
// source tree), in the catalogue's order, so tests of the shipped content follow the lessons as
// they are added.
std::vector<int> SampleLessonNumbers();

// Those of them packed with the app: every catalogue lesson whose document does not say
// "preloaded": false.
std::vector<int> PreloadedSampleLessonNumbers();

} // namespace test
