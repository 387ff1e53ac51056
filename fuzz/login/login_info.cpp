// "cache//logininfo.dat" as the login window reads it when it opens: the remember flag, then the
// names (16-bit byte count, UTF-16 text). Whatever the file holds, the window keeps at most ten
// non-empty names, and what it saves it reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "FuzzTestbed.h"
#include "frames/login/LoginFrame.h"
#include "wnd/WndMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CTestbed* bed = [] {
        CTestbed* made = &ombrel_fuzz::KeptTestbed();
        made->Wnd().ShowFrame(L"LoginFrame", true, false);
        return made;
    }();
    if (size > 64 * 1024)
        return 0;
    auto* login = dynamic_cast<KZ::CLoginFrame*>(bed->Wnd().GetDlg(L"LoginFrame", false));
    if (!login)
        std::abort();
    CTestbed::WriteFile("cache/logininfo.dat", std::string(reinterpret_cast<const char*>(data), size));
    login->LoadLoginInfo();
    login->FillNameList();
    const std::vector<std::wstring> names = login->GetRememberedNames();
    if (names.size() > KZ::CLoginFrame::kMaxRememberedNames)
        std::abort();
    for (const std::wstring& name : names)
        if (name.empty())
            std::abort();
    // A log-on saves the account in the box (never an empty one): reading back keeps the list.
    CEGUI::Window* account = bed->Window("LoginFrame/NameEdit");
    if (account && !account->getText().empty() && login->SaveLoginInfo()) {
        const std::vector<std::wstring> saved = login->GetRememberedNames();
        const uint8_t flag = login->GetRememberFlag();
        if (!login->LoadLoginInfo() || login->GetRememberedNames() != saved || login->GetRememberFlag() != flag)
            std::abort();
    }
    return 0;
}

extern "C" void OmbrelFuzzFinish() { ombrel_fuzz::ReleaseKeptTestbed(); }
