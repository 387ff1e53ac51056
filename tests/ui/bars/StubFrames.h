/*
 * Sets up testbed options whose prepare callback turns each given name into a plain CBaseDlg
 * frame. For each name it registers the frame, writes a small layout file when none exists, and
 * adds a Frame entry to the test's main.xml. The two lookups below scan the requests and hints the
 * testbed recorded.
 */
#pragma once
// Windows the bars open by name that are not the subject of a test: plain frames with a small
// layout, registered before the testbed starts.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Testbed.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistry.h"

inline CTestbed::Options WithStubFrames(const std::vector<std::string>& names) {
    CTestbed::Options options;
    options.prepare = [names](const std::string& dir) {
        std::string xml;
        {
            // Scoped so the input stream closes before the same file is rewritten at the end of
            // the callback.
            std::ifstream in(dir + "/data/cfg/main.xml");
            xml.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (const std::string& name : names) {
            const std::wstring wide(name.begin(), name.end());
            CFrameRegistry::Instance().Register(wide.c_str(), &MakeFrame<CBaseDlg>);
            const std::string layout = dir + "/datafiles/layouts/" + name + ".layout";
            if (!std::filesystem::exists(layout))
                CTestbed::WriteFile(layout, "<?xml version=\"1.0\"?><GUILayout version=\"4\"><Window type=\"DefaultWindow\" name=\"" +
                                                name + "\"><Property name=\"Area\" value=\"{{0,10},{0,10},{0,60},{0,60}}\"/></Window></GUILayout>");
            // A name already present in main.xml is not added twice. The 7 is the length of the
            // closing Main tag, and the new entry goes before its last occurrence.
            if (xml.find("name=\"" + name + "\"") == std::string::npos)
                xml.replace(xml.rfind("</Main>"), 7, "  <Frame name=\"" + name + "\" ID=\"0\" Type=\"1\"/>\n</Main>");
        }
        CTestbed::WriteFile(dir + "/data/cfg/main.xml", xml);
    };
    return options;
}

inline bool HasRequest(CTestbed& tb, const std::string& text) {
    for (const std::string& request : tb.Requests())
        if (request == text)
            return true;
    return false;
}

// Matches a substring, so a hint built from a template can be found by its fixed part alone.
inline bool HasHint(CTestbed& tb, const std::wstring& text) {
    for (const std::wstring& hint : tb.Hints())
        if (hint.find(text) != std::wstring::npos)
            return true;
    return false;
}
