#pragma once

#include "home/HomeScene.h"

#include <string>
#include <vector>

namespace test
{

// Adds the home screen over one section of plain rows to a home screen fixture (Fixture: one
// with the nested Entry type and the Catalogue, WriteCatalogue, WriteIconPictures and Home
// members of test::HomeSceneFixture).
template <class Fixture>
class WithPlainHomeGrid : public Fixture
{
protected:
    // The home screen over the catalogue of one section "all" of the published lessons 1 to
    // `lessons`, one after another, each with its icon picture in the data folder (no download).
    pelluvia::HomeScene& PlainGrid(int lessons)
    {
        std::vector<typename Fixture::Entry> entries;
        std::vector<int> ids;
        for (int n = 1; n <= lessons; ++n)
        {
            entries.push_back({n, true, {}});
            ids.push_back(n);
        }
        const std::string json = Fixture::Catalogue({{"all", ids, "", 0.0f}}, entries);
        this->WriteCatalogue(json);
        this->WriteIconPictures(json);
        return this->Home();
    }
};

} // namespace test
