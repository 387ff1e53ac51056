// The XML document wrapper and the INI reader (config.ini, System.ini, launcher.ini and the
// web-seed lists are all read through them, and System.ini is written back keeping its text).
// The first byte picks the reader.
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "public/Trevalle/IniFile.h"
#include "public/Trevalle/XmlDoc.h"

namespace {

void WalkXml(CXmlDoc& doc)
{
    // Depth first over the whole tree, bounded so a deep document cannot stall the run.
    int steps = 0, depth = 0;
    do {
        doc.GetElementName();
        doc.GetAttribute(L"name");
        doc.GetAttributeInt(L"id");
        doc.GetAttributeHex(L"colour");
        if (depth > 0)
            doc.GetParentAttributeInt(L"id");
        doc.GetVisitedFlag();
        if (doc.HasFirstChild() && doc.MoveToFirstChild()) {
            ++depth;
            continue;
        }
        while (!doc.HasNextSibling() && depth > 0 && doc.MoveToParent())
            --depth;
        if (!doc.MoveToNextSibling())
            break;
    } while (++steps < 4096);
    doc.FindElement(L"Window");
    doc.FindElementById(1);
}

template <typename Ini>
void ReadIni(const typename Ini::String& path)
{
    Ini ini;
    if (!ini.Load(path))
        return;
    for (const auto& e : ini.Entries()) {
        typename Ini::String value;
        int n = 0;
        uint16_t u = 0;
        ini.GetValue(e.section, e.key, value, e.value);
        ini.GetInt(e.section, e.key, n, 0);
        ini.GetU16(e.section, e.key, u, 0);
    }
    // What was read writes out and reads back; a value changed in place keeps the other lines.
    Ini again;
    again.LoadFromText(ini.SaveToText());
    if (!ini.Entries().empty()) {
        const auto& first = ini.Entries().front();
        ini.SetValue(first.section, first.key, typename Ini::String(3, typename Ini::String::value_type('7')));
    }
    ini.SetValue(typename Ini::String(1, typename Ini::String::value_type('S')),
                 typename Ini::String(1, typename Ini::String::value_type('k')),
                 typename Ini::String(1, typename Ini::String::value_type('v')));
    Ini kept;
    kept.LoadFromText(ini.SaveKeepingTextToText());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 18))
        return 0;
    const uint8_t which = data[0] % 3;
    ++data;
    --size;
    if (which == 0) {
        const std::string text(reinterpret_cast<const char*>(data), size);
        CXmlDoc doc;
        if (doc.LoadFromText(text.c_str()))
            WalkXml(doc);
        ombrel_fuzz::WriteInput("doc.xml", data, size);
        CXmlDoc fromFile;
        if (fromFile.LoadFile(L"doc.xml"))
            WalkXml(fromFile);
    } else {
        ombrel_fuzz::WriteInput("config.ini", data, size);
        if (which == 1)
            ReadIni<CIniFile>(L"config.ini");
        else
            ReadIni<CIniFileA>("config.ini");
    }
    return 0;
}
