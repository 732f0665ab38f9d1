#pragma once

#include <string_view>

namespace pelluvia
{

// The product's web site: the base of its pages opened from the app (the social "/to/" links,
// the default teacher statistics, the privacy page when it is not stored on the device).
class ProductSite final
{
public:
    ProductSite() = delete;

    // No trailing slash; page paths begin with "/".
    static constexpr std::string_view baseUrl = "https://pelluvia.org";
};

} // namespace pelluvia
