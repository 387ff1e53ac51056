/*
 * Translates names, image references and whole layout files written for older CEGUI into the 0.8
 * forms. Lookup tables map old property, event and window type names. Layout text is parsed with
 * TinyXML and walked window by window to lower capitalised attributes, split full-path names and
 * rewrite properties and events, then printed back. The Set, Get and Subscribe helpers apply the
 * same mapping when code addresses a window at run time. GuiStringFromUtf8 cleans UTF-8 before it
 * becomes a CEGUI string.
 */
#include "wendrel/OldNames.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include <tinyxml.h>

#include <CEGUI/Exceptions.h>
#include <CEGUI/ImageManager.h>
#include <CEGUI/Window.h>

namespace wendrel {

namespace {

// Names not listed here pass through unchanged.
const std::map<std::string, std::string>& PropertyTable() {
    static const std::map<std::string, std::string> table{
        {"UnifiedAreaRect", "Area"},
        {"UnifiedPosition", "Position"},
        {"UnifiedSize", "Size"},
        {"UnifiedMaxSize", "MaxSize"},
        {"UnifiedMinSize", "MinSize"},
        {"ImageColors", "ImageColours"},
        {"TextColors", "TextColours"},
        {"NormalTextColor", "NormalTextColour"},
        {"SelectedTextColor", "SelectedTextColour"},
        {"ActiveSelectionColor", "ActiveSelectionColour"},
        {"InactiveSelectionColor", "InactiveSelectionColour"},
        {"ReadOnlyBGColor", "ReadOnlyBGColour"},
        {"CaptionColor", "CaptionColour"},
        {"Tooltip", "TooltipText"},
        {"CustomTooltipType", "TooltipType"},
        {"ZOrderChangeEnabled", "ZOrderingEnabled"},
        {"RiseOnClick", "RiseOnClickEnabled"},
    };
    return table;
}

// Both the short and the longer old spellings map to the same 0.8 event.
const std::map<std::string, std::string>& EventTable() {
    static const std::map<std::string, std::string> table{
        {"MouseEnters", "MouseEntersSurface"},
        {"MouseLeaves", "MouseLeavesSurface"},
        {"MouseEnter", "MouseEntersSurface"},
        {"MouseLeave", "MouseLeavesSurface"},
    };
    return table;
}

const std::map<std::string, std::string>& TypeTable() {
    static const std::map<std::string, std::string> table{
        {"DefaultGUISheet", "DefaultWindow"},
    };
    return table;
}

// Position of "key:" as a word start inside s, from pos.
size_t FindKey(const std::string& s, const char* key, size_t pos = 0) {
    const size_t n = std::strlen(key);
    // A match counts only at the start of the string or after whitespace, so in "xset:A" the key
    // "set:" is skipped and the search moves on by one character.
    for (size_t at = s.find(key, pos); at != std::string::npos; at = s.find(key, at + 1)) {
        if (at == 0 || std::isspace(static_cast<unsigned char>(s[at - 1]))) return at;
        (void)n;
    }
    return std::string::npos;
}

// TinyXML hands out UTF-8; CEGUI::String(const char*) would read it as Latin-1.
CEGUI::String U8(const char* s) { return GuiStringFromUtf8(s); }

// Strips leading and trailing whitespace; an all-space string gives an empty one.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Moves an old capitalised attribute to its 0.8 spelling.
void Lower(TiXmlElement* e, const char* lower, const char* upper) {
    if (const char* v = e->Attribute(upper)) {
        // Where both spellings exist, the lowercase value wins and the capitalised one is still
        // removed.
        if (!e->Attribute(lower)) e->SetAttribute(lower, std::string(v));
        e->RemoveAttribute(upper);
    }
}

// Declared ahead because window elements and their children recurse into each other.
void MapWindowElement(TiXmlElement* window, const std::string& parentPath);

void MapChildren(TiXmlElement* parent, const std::string& path) {
    for (TiXmlElement* child = parent->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        // Only these four child tags are touched; any other element is left as it is.
        const std::string tag = child->ValueStr();
        if (tag == "Window" || tag == "AutoWindow") {
            MapWindowElement(child, path);
        } else if (tag == "Property") {
            Lower(child, "name", "Name");
            Lower(child, "value", "Value");
            const char* name = child->Attribute("name");
            if (!name) continue;
            // A property's value is mapped under its new name, so the name is renamed first.
            const CEGUI::String newName = MapPropertyName(U8(name));
            child->SetAttribute("name", newName.c_str());
            if (const char* value = child->Attribute("value")) {
                child->SetAttribute("value", MapPropertyValue(newName, U8(value)).c_str());
            } else if (const char* text = child->GetText()) {
                const std::string mapped = MapPropertyValue(newName, U8(text)).c_str();
                child->Clear();
                child->LinkEndChild(new TiXmlText(mapped));
            }
        } else if (tag == "Event") {
            Lower(child, "name", "Name");
            Lower(child, "function", "Function");
            if (const char* name = child->Attribute("name"))
                child->SetAttribute("name", MapEventName(U8(name)).c_str());
        } else if (tag == "UserString") {
            Lower(child, "name", "Name");
            Lower(child, "value", "Value");
        }
    }
}

void MapWindowElement(TiXmlElement* window, const std::string& parentPath) {
    Lower(window, "type", "Type");
    Lower(window, "name", "Name");
    if (const char* type = window->Attribute("type")) {
        auto it = TypeTable().find(type);
        if (it != TypeTable().end()) window->SetAttribute("type", it->second);
    }
    std::string path = parentPath;
    if (const char* rawName = window->Attribute("name")) {
        // Old layouts name every window by its full path; CEGUI 0.8 names are local.
        const std::string full = rawName;
        std::string local = full;
        const size_t slash = full.find_last_of('/');
        if (slash != std::string::npos) local = full.substr(slash + 1);
        // Under the parent path "Root", the name "Root/Frame/Close" becomes "Close" with the path
        // "Root/Close". A name without a slash keeps its text and extends the path in the same
        // way.
        path = parentPath.empty() ? local : parentPath + "/" + local;
        if (slash != std::string::npos) {
            window->SetAttribute("name", local);
            // In that example "Root/Frame/Close" differs from "Root/Close", so the old full name
            // is kept as a RegName user string; top-level windows never get one.
            if (full != path && !(parentPath.empty())) {
                // The code knows the window by a name its nesting does not give; keep it.
                TiXmlElement us("UserString");
                us.SetAttribute("name", "RegName");
                us.SetAttribute("value", full);
                // TinyXML copies the stack element on insertion; it goes in as the window's first
                // child.
                if (window->FirstChild())
                    window->InsertBeforeChild(window->FirstChild(), us);
                else
                    window->InsertEndChild(us);
            }
        }
    }
    MapChildren(window, path);
}

}  // namespace

CEGUI::String MapImageRef(const CEGUI::String& value) {
    const std::string s = value.c_str();
    // Keys count only at word starts, so "set:" inside another word leaves the value unchanged.
    const size_t set = FindKey(s, "set:");
    if (set == std::string::npos) return value;
    // "set:Icons image:Sword" gives "Icons/Sword", "set:Icons" alone gives "Icons", and "set:
    // image:Sword" gives "Sword". The offsets 4 and 6 are the lengths of "set:" and "image:".
    const size_t image = FindKey(s, "image:", set + 4);
    if (image == std::string::npos) return U8(Trim(s.substr(set + 4)).c_str());
    const std::string setName = Trim(s.substr(set + 4, image - set - 4));
    const std::string imageName = Trim(s.substr(image + 6));
    if (setName.empty()) return U8(imageName.c_str());
    return U8((setName + "/" + imageName).c_str());
}

CEGUI::String MapPropertyName(const CEGUI::String& name) {
    auto it = PropertyTable().find(name.c_str());
    return it == PropertyTable().end() ? name : U8(it->second.c_str());
}

CEGUI::String MapPropertyValue(const CEGUI::String& /*newName*/, const CEGUI::String& value) {
    // Image references can sit in any property (looks define their own image properties).
    if (value.find("set:") != CEGUI::String::npos) return MapImageRef(value);
    return value;
}

CEGUI::String MapEventName(const CEGUI::String& name) {
    auto it = EventTable().find(name.c_str());
    return it == EventTable().end() ? name : U8(it->second.c_str());
}

bool LayoutNeedsMapping(const std::string& xml) {
    // A layout without version="4" always needs mapping.
    if (xml.find("version=\"4\"") == std::string::npos) return true;
    static const char* const kOldMarks[] = {
        "set:",   "Unified",       "Colors\"",     "Color\"",        "Type=",
        "Name=",  "Value=",        "Function=",    "MouseEnter",     "MouseLeave",
        "DefaultGUISheet", "\"Tooltip\"", "ZOrderChangeEnabled", "RiseOnClick",
        "CustomTooltipType",
    };
    // Any old spelling anywhere in the text, even inside a value, sends the layout through the
    // full mapping.
    for (const char* mark : kOldMarks)
        if (xml.find(mark) != std::string::npos) return true;
    // Old full-path window names ("Frame/Child") need splitting; no other name holds a slash.
    for (size_t at = xml.find("name=\""); at != std::string::npos; at = xml.find("name=\"", at + 6)) {
        const size_t end = xml.find('"', at + 6);
        // An unterminated attribute sends the text on to MapLayoutText, whose parser then reports
        // the error.
        if (end == std::string::npos) return true;
        // name="Frame/Child" is caught here, while name="Child" is not.
        if (xml.find('/', at + 6) < end) return true;
    }
    return false;
}

std::string MapLayoutText(const std::string& xml) {
    TiXmlDocument doc;
    // TinyXML compares entity names with strncmp up to their full length even where the text
    // ends sooner: zeros after the end keep it inside the buffer.
    std::string padded = xml;
    padded.append(16, '\0');
    doc.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error()) {
        char where[64];
        // The position is appended to the parser's own description in the thrown message.
        std::snprintf(where, sizeof where, " (row %d, column %d)", doc.ErrorRow(), doc.ErrorCol());
        CEGUI_THROW(CEGUI::InvalidRequestException(CEGUI::String("malformed layout: ") +
                                                   doc.ErrorDesc() + where));
    }
    TiXmlElement* root = doc.RootElement();
    if (!root || root->ValueStr() != "GUILayout")
        CEGUI_THROW(CEGUI::InvalidRequestException("layout has no GUILayout element"));
    // A missing version is set to 4; an existing one is kept.
    if (!root->Attribute("version")) root->SetAttribute("version", "4");
    MapChildren(root, std::string());
    TiXmlPrinter printer;
    // The result is printed without indentation.
    printer.SetIndent("");
    doc.Accept(&printer);
    return printer.Str();
}

bool SetProperty(CEGUI::Window* window, const CEGUI::String& name, const CEGUI::String& value) {
    if (!window) return false;
    CEGUI::String newName = MapPropertyName(name);
    // Falls back in order to the DragMovingEnabled spelling, then to the name as given. If neither
    // exists it fails without touching the window.
    if (!window->isPropertyPresent(newName)) {
        // Frame windows call dragging "DragMovingEnabled".
        if (newName == "DraggingEnabled" && window->isPropertyPresent("DragMovingEnabled"))
            newName = "DragMovingEnabled";
        else if (window->isPropertyPresent(name))
            newName = name;
        else
            return false;
    }
    CEGUI_TRY {
        window->setProperty(newName, MapPropertyValue(newName, value));
    }
    // A value the property rejects is reported as false instead of being thrown.
    CEGUI_CATCH(CEGUI::Exception&) { return false; }
    return true;
}

// An empty result can mean an empty value, an unknown property or a failed read, and these cannot
// be told apart.
CEGUI::String GetProperty(const CEGUI::Window* window, const CEGUI::String& name) {
    if (!window) return CEGUI::String();
    CEGUI::String newName = MapPropertyName(name);
    if (!window->isPropertyPresent(newName)) {
        if (newName == "DraggingEnabled" && window->isPropertyPresent("DragMovingEnabled"))
            newName = "DragMovingEnabled";
        else if (window->isPropertyPresent(name))
            newName = name;
        else
            return CEGUI::String();
    }
    CEGUI_TRY { return window->getProperty(newName); }
    CEGUI_CATCH(CEGUI::Exception&) { return CEGUI::String(); }
}

CEGUI::Event::Connection SubscribeEvent(CEGUI::Window* window, const CEGUI::String& name,
                                        const CEGUI::Event::Subscriber& subscriber) {
    if (!window) {
        // A subscriber owns its functor until an event takes it; nobody will here.
        CEGUI::Event::Subscriber unused = subscriber;
        unused.cleanup();
        return CEGUI::Event::Connection();
    }
    return window->subscribeEvent(MapEventName(name), subscriber);
}

const CEGUI::Image* StringToImage(const CEGUI::String& reference) {
    // Accepts both the "set:A image:B" and the "A/B" forms; an unknown image gives null.
    const CEGUI::String name = MapImageRef(reference);
    if (name.empty() || !CEGUI::ImageManager::getSingletonPtr()) return nullptr;
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    return images.isDefined(name) ? &images.get(name) : nullptr;
}

CEGUI::String ColourRectText(uint32_t argb) {
    char buf[128];
    // One colour goes on all four corners: 0xFF102030 gives "tl:FF102030 tr:FF102030 bl:FF102030
    // br:FF102030", 47 characters, well within the buffer.
    std::snprintf(buf, sizeof buf, "tl:%08X tr:%08X bl:%08X br:%08X", argb, argb, argb, argb);
    return CEGUI::String(buf);
}

CEGUI::String GuiStringFromUtf8(const std::string& text) {
    std::string clean;
    clean.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        // The lead byte gives the sequence length: one byte below 0x80, two for 110xxxxx, three
        // for 1110xxxx and four for 11110xxx. Continuation bytes and bytes from 0xF8 up give 0.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len != 0 && c != 0 && i + len <= n;
        // Every following byte must have the form 10xxxxxx, and the whole sequence must fit before
        // the end of the text.
        for (size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xC0) == 0x80;
        if (ok) {
            clean.append(text, i, len);
            i += len;
        } else {
            if (c == 0) break;  // the toolkit's strings end at the first zero
            // A bad byte becomes U+FFFD and the scan resumes at the next byte, so "A\xC3(" gives
            // "A", U+FFFD, "(".
            clean += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(clean.c_str()));
}

}  // namespace wendrel
