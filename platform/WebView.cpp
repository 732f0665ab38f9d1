#include "platform/WebView.h"

#include "engine/core/Object.h"

namespace pelluvia
{

WebView* WebView::AddTo(engine::Object& object)
{
    return state.factory ? state.factory(object) : nullptr;
}

} // namespace pelluvia
