/*
 * Builds an id by shuffling the 62 letters and digits and taking a prefix, so no character occurs
 * twice in one id.
 */
#include "app/PelId.h"

#include "engine/io/Hash.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pelluvia
{

std::string PelId::GetUUID(int len)
{
    // Each candidate gets a fresh GUID as sort key: a random permutation.
    std::vector<std::pair<std::string, char>> candidates;
    for (char c = 'A'; c <= 'Z'; ++c)
        candidates.emplace_back(engine::Hash::NewGuid(), c);
    for (char c = 'a'; c <= 'z'; ++c)
        candidates.emplace_back(engine::Hash::NewGuid(), c);
    for (char c = '0'; c <= '9'; ++c)
        candidates.emplace_back(engine::Hash::NewGuid(), c);
    std::sort(candidates.begin(), candidates.end());
    // A len below 1 gives 11 characters and a len of 100 gives 62, which keeps the loop inside the
    // candidates.
    const std::size_t n =
        std::min(candidates.size(), static_cast<std::size_t>(len < 1 ? defaultLength : len));
    std::string id;
    for (std::size_t i = 0; i < n; ++i)
        id.push_back(candidates[i].second);
    return id;
}

} // namespace pelluvia
