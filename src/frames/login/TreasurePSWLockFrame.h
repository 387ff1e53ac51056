#pragma once
// The property-lock password pad "TreasurePSWLockFrame": sets a first password (mode 0), unlocks
// (mode 1) or changes the password (mode 2). Digits come only from ten on-screen buttons that change
// places at every showing; the password leaves as its MD5 digest and is wiped once sent.
#include <cstdint>
#include <string>
#include <vector>

#include <CEGUI/UDim.h>
#include <CEGUI/Vector.h>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Editbox;
}

namespace KZ {

class CTreasurePSWLockFrame : public CBaseDlg {
public:
    enum : uint8_t { MODE_SET = 0, MODE_UNLOCK = 1, MODE_CHANGE = 2 };
    // Two failed unlocks within this time of the first one block the pad until it has passed.
    static constexpr uint32_t kFailureWindowMs = 60000;

    CTreasurePSWLockFrame();
    ~CTreasurePSWLockFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    // The pad's refresh: runs at every showing.
    void ClampToScreen() override;

    // Written by the window that opens the pad, before showing it.
    void SetMode(uint8_t mode) { m_byMode = mode; }
    uint8_t GetMode() const { return m_byMode; }
    // Failed unlocks, read by the bag before it opens the pad. They belong to the game session, not
    // to the window: hiding, resetting or rebuilding the pad keeps them.
    static uint8_t GetFailureCount();
    static uint32_t GetFirstFailureTime();
    // The bag's lockout runs from the last failure, the pad's own from the first.
    static uint32_t GetLastFailureTime();
    // The home position index each digit button stands on (a permutation of 0..9).
    int HomeIndexOfDigit(int digit) const;
    size_t EnteredLength(bool confirmation) const { return confirmation ? m_confirm.size() : m_password.size(); }

private:
    void Refresh();
    void Shuffle();
    CEGUI::Editbox* FocusBox() const;
    void ShowEntry(CEGUI::Editbox* box, const std::wstring& text);
    void ClearEntries();
    void SendDigest();
    bool OnBoxKeyDown(const CEGUI::EventArgs& args);
    bool OnBoxKeyUp(const CEGUI::EventArgs& args);
    bool OnBoxMouseDown(const CEGUI::EventArgs& args);
    bool OnBoxActivated(const CEGUI::EventArgs& args);
    bool OnDigit(const CEGUI::EventArgs& args);
    bool OnBack(const CEGUI::EventArgs& args);
    bool OnOk(const CEGUI::EventArgs& args);
    void OnReply(uint32_t id, uint32_t result);

    uint8_t m_byMode = MODE_SET;
    std::wstring m_password;
    std::wstring m_confirm;
    CEGUI::Editbox* m_pPsw = nullptr;
    CEGUI::Editbox* m_pSurePsw = nullptr;
    CEGUI::Editbox* m_pFocus = nullptr;  // the box the pad types into
    CEGUI::Window* m_pText0 = nullptr;
    CEGUI::Window* m_pText2 = nullptr;
    CEGUI::Window* m_pDigits[10] = {};
    CEGUI::UVector2 m_homes[10];   // home positions, read from the layout
    std::vector<int32_t> m_order;  // shuffle order: a permutation of 1..10 (empty before Create)
};

}  // namespace KZ
