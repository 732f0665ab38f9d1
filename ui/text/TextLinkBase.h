#pragma once

#include "app/PelluviaBehaviour.h"
#include "ui/text/IPelText.h"
#include "content/tasks/PelTextBase.h"

#include <string>
#include <string_view>

namespace pelluvia
{

// The common base of the text back ends: the settings of the Bible links written in curly
// braces inside texts (the fit rules are PelTextBase's). The back ends call ProcessTextLinkTags
// at the end of every text set.
class TextLinkBase : public PelluviaBehaviour, public IPelText
{
public:
    TextLinkBase();

    // The object's link text component (not another text it may hold); null for no object and
    // for an object without one.
    static TextLinkBase* On(const engine::Object* object);

    std::string TextLinkColor() const override { return defaultTextLinkColorStr; }
    void SetTextLinkColor(std::string_view hex) override;
    bool ForceNotCreateTextLink() const override { return forceNotCreateTextLink; }
    void SetForceNotCreateTextLink(bool value) override { forceNotCreateTextLink = value; }
    bool NotBoxColliderForAllTextOnTextLink() const override { return notBoxColliderForAllTextOnTextLink; }
    void SetNotBoxColliderForAllTextOnTextLink(bool value) override
    {
        notBoxColliderForAllTextOnTextLink = value;
    }

    // Whether the last text set asked for link objects: links are on and the displayed text
    // holds "{".
    bool HasTextLinks() const { return hasTextLinks; }

protected:
    TextLinkBase(const TextLinkBase&) = default;
    void ProcessTextLinkTags(const IPelText& pelText);

    // Hex colour with "#" of the links: the theme's yellow at construction.
    std::string defaultTextLinkColorStr;
    bool forceNotCreateTextLink = false;
    bool notBoxColliderForAllTextOnTextLink = false;

private:
    bool hasTextLinks = false;
};

} // namespace pelluvia
