/*
 * Keeps per-window values in process-wide storage: pet indexes keyed by window name, one shop tab
 * and one raise tab, each reading -1 until set. It also has a helper that redraws a window only
 * when it exists, is created and is shown.
 */
#include "frames/pets/PetPanelSeams.h"

#include <map>
#include <string>

#include "Mgr/GuiMgr.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace pet_panels {

namespace {
// The map is a function-local static, so it is built on first use.
std::map<std::wstring, int32_t>& Indexes() {
    static std::map<std::wstring, int32_t> indexes;
    return indexes;
}
}  // namespace

void SetPetIndex(const wchar_t* frame, int32_t index) { Indexes()[frame] = index; }

int32_t GetPetIndex(const wchar_t* frame) {
    auto it = Indexes().find(frame);
    return it == Indexes().end() ? -1 : it->second;
}

namespace {
int32_t g_shopTab = -1;
}
// The page argument is dropped; only the tab is kept.
void SelectShopTab(int32_t tab, int32_t) { g_shopTab = tab; }
int32_t GetShopTab() { return g_shopTab; }

namespace {
int32_t g_raiseTab = -1;
}
void SelectRaiseTab(int32_t tab) { g_raiseTab = tab; }
int32_t GetRaiseTab() { return g_raiseTab; }


// GetDlg is called with false, and a dialog that is not created or not shown is skipped, so this
// only refreshes a visible one.
void RefreshIfShown(const wchar_t* frame) {
    CGuiMgr* gui = CGuiMgr::GetInstance();
    CWndMgr* windows = gui ? gui->GetWndMgr() : nullptr;
    CBaseDlg* dlg = windows ? windows->GetDlg(frame, false) : nullptr;
    if (dlg && dlg->IsCreated() && dlg->IsShown())
        dlg->ClampToScreen();
}

}  // namespace pet_panels
}  // namespace KZ
