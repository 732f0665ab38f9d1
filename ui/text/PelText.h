#pragma once

#include "ui/text/UiText.h"

namespace pelluvia
{

// The earlier name of the live text back end, kept for the callers that still use it.
using PelText = UiText;

} // namespace pelluvia
