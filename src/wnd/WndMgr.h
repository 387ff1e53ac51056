#pragma once
// The window manager: starts the toolkit, builds frames by name, shows and hides them and keeps the
// modal stack. Also the engine input handler's listener: keys reach the toolkit through it.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "public/Trevalle/XmlDoc.h"
#include "moltra/InputHandler.h"
#include "wnd/MsgTypes.h"

namespace CEGUI {
class Window;
class EventArgs;
class CPickupCtrl;
}  // namespace CEGUI

class CBaseDlg;
class CSoundObject;
namespace KZ {
class CSheetFrame;
class CPickupCtrlFrame;
}  // namespace KZ

// One element of "data/cfg/main.xml".
struct STRU_FRAME_RECORD {
    std::wstring layout;  // frame name + ".layout"
    uint16_t helpId = 0;
    uint16_t type = 0;
};

// Anything handed over for deletion on a later frame.
class IDeferredDelete {
public:
    virtual ~IDeferredDelete() = default;
};

class CWndMgr : public CInputListener {
public:
    CWndMgr();
    ~CWndMgr() override;
    CWndMgr(const CWndMgr&) = delete;
    CWndMgr& operator=(const CWndMgr&) = delete;

    bool Init();
    bool LoadMainXml();

    // The frame registered under the name, constructed on demand; with create its layout is loaded.
    // Throws std::invalid_argument("invalid frame name.") for a null or empty name.
    CBaseDlg* GetDlg(const wchar_t* name, bool create = true);
    CBaseDlg* CreateFrame(const wchar_t* name);
    bool AddPickupFrame(KZ::CPickupCtrlFrame* frame);
    bool HasFrame(const wchar_t* name) const;
    bool ShowFrame(const wchar_t* name, bool show, bool modeless);
    void ToggleFrame(const wchar_t* name);
    bool IsFrameVisible(const wchar_t* name, bool create);
    void CloseActiveFrames(bool keepBars);
    void CloseFramesForScript();
    bool ResetAllFrames();
    std::wstring GetActiveFrameName() const;
    void AddVisibleFrame(CBaseDlg* frame);
    void RemoveVisibleFrame(CBaseDlg* frame);
    CEGUI::Window* GetSheetWindow() const;
    KZ::CSheetFrame* GetSheetFrame() const { return m_pSheetFrame; }
    CEGUI::CPickupCtrl* GetPickupCtrl() const { return m_pPickupSlot; }
    CEGUI::Window* GetBlebOwnerWindow() const { return m_pBlebOwner; }

    // Deletes the frame of that name with its toolkit windows; the next GetDlg builds it anew.
    bool DestroyFrame(const wchar_t* name);

    // The hide path of ShowFrame, shared by frame closes and behaviours.
    void HideFrameByName(const wchar_t* name);

    // Input and per-frame drive.
    bool OnKeyDown(uint32_t key) override;
    bool OnKeyUp(uint32_t key) override;
    bool OnHotKey(uint32_t first, uint32_t actionId) override;
    bool InjectInput(intptr_t lParam, uint32_t message, uintptr_t wParam);
    void Update(float elapsedMs);
    bool InjectTimePulse(float elapsedMs);
    bool OnCursorImageChanged(const CEGUI::EventArgs& args);
    void RepositionForScreenMode(int32_t mode);
    void RestorePickup();
    bool IsMouseOverGameWindow() const;
    void AddDeferredDelete(IDeferredDelete* object) { m_deferredDeletes.push_back(object); }

    const std::map<std::wstring, CBaseDlg*>& Frames() const { return m_frames; }
    const std::vector<CBaseDlg*>& ModalStack() const { return m_modalStack; }
    const std::set<CBaseDlg*>& VisibleFrames() const { return m_visible; }
    bool IsImeComposing() const { return m_bImeComposing; }

private:
    void ReactivateModalTop();
    void HideFrame(CBaseDlg* frame);
    void RemoveFromModalStack(CBaseDlg* frame);
    void PlaceRootSheet();

    std::map<std::wstring, CBaseDlg*> m_frames;
    IMessagePublisher* m_pPublisher = nullptr;
    CXmlDoc m_mainXml;
    std::map<std::wstring, STRU_FRAME_RECORD> m_records;
    CEGUI::CPickupCtrl* m_pPickupSlot = nullptr;
    KZ::CSheetFrame* m_pSheetFrame = nullptr;
    CEGUI::Window* m_pBlebOwner = nullptr;
    bool m_bImeComposing = false;
    CSoundObject* m_pOpenSound = nullptr;
    std::vector<IDeferredDelete*> m_deferredDeletes;
    std::vector<CBaseDlg*> m_modalStack;  // element 0 is the top
    std::set<CBaseDlg*> m_visible;
    bool m_bToolkitStarted = false;
    std::vector<CBaseDlg*> m_relayoutScratch;
};

// Renders the toolkit's windows into the current scene.
void RenderGui();
// Whether the name is one of the frames kept resident.
bool IsResidentFrameName(const wchar_t* name);
