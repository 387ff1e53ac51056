#pragma once
// The older toolkit's names, mapped to CEGUI 0.8's on the way in: image references
// "set:X image:Y" -> "X/Y", property names ("UnifiedAreaRect" -> "Area", "ImageColors" ->
// "ImageColours", ...), event names ("MouseEnters" -> "MouseEntersSurface", ...), and whole layout
// texts (old attribute spellings, version, properties, image values).
#include <string>

#include <CEGUI/Event.h>
#include <CEGUI/String.h>
#include <CEGUI/SubscriberSlot.h>

namespace CEGUI {
class Image;
class Window;
}  // namespace CEGUI

namespace wendrel {

// UTF-8 text from a file as a toolkit string. CEGUI's own conversion reads past the end of a cut
// or malformed sequence: each byte not part of a whole, well-formed sequence becomes U+FFFD.
CEGUI::String GuiStringFromUtf8(const std::string& text);

// "set:X image:Y" -> "X/Y"; anything else unchanged (already new style, or empty).
CEGUI::String MapImageRef(const CEGUI::String& value);
CEGUI::String MapPropertyName(const CEGUI::String& name);
// Value of a property after its name was mapped: image references converted, old colour texts
// kept (CEGUI 0.8 reads them alike).
CEGUI::String MapPropertyValue(const CEGUI::String& newName, const CEGUI::String& value);
CEGUI::String MapEventName(const CEGUI::String& name);

// Whether a layout text holds anything MapLayoutText would change (a cheap scan, so layouts
// already in CEGUI 0.8 form are parsed once only). May answer true for a text that maps to itself.
bool LayoutNeedsMapping(const std::string& xml);
// Rewrites an old or new style layout document into CEGUI 0.8 form. Throws
// CEGUI::InvalidRequestException when the text is not well-formed XML.
std::string MapLayoutText(const std::string& xml);

// setProperty under an old or new name and value; false (nothing set, nothing thrown) when the
// window is null or has no such property.
bool SetProperty(CEGUI::Window* window, const CEGUI::String& name, const CEGUI::String& value);
// getProperty under an old or new name; empty when the window or property is missing.
CEGUI::String GetProperty(const CEGUI::Window* window, const CEGUI::String& name);

// subscribeEvent under an old or new event name.
CEGUI::Event::Connection SubscribeEvent(CEGUI::Window* window, const CEGUI::String& name,
                                        const CEGUI::Event::Subscriber& subscriber);

// The image an old or new reference names ("set:X image:Y" or "X/Y"); null when the toolkit has
// no such image or the text is empty. Never throws.
const CEGUI::Image* StringToImage(const CEGUI::String& reference);

// "tl:AARRGGBB tr:.. bl:.. br:.." with one colour at all four corners.
CEGUI::String ColourRectText(uint32_t argb);

}  // namespace wendrel
