#pragma once
// The login window "LoginFrame": account and password (typed, or on the shuffling on-screen
// keyboard), the remembered account names, the login request with the password's digest, and every
// step the game core reports back until the account's roles stand in the login scene.
//
// Hand-over to role choice: OnSceneScrollDone is the single point where the login stage ends; it
// builds the role models from the kept list and shows "ChooseRoleFrame" (or "CreateRoleFrame").
#include <cstdint>
#include <string>
#include <vector>

#include <CEGUI/UDim.h>
#include <CEGUI/Vector.h>

#include "frames/login/RoleList.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Combobox;
class Editbox;
class ToggleButton;
}  // namespace CEGUI

namespace KZ {

// What the card and picture dialogs are handed to send with their answers. Wiped when dropped.
struct STRU_LOGIN_CREDENTIALS {
    std::wstring account;
    char digest[34] = {};  // 32 hexadecimal characters and the terminator
    void Clear();
};

// The password's digest: MD5 of its ANSI bytes as 32 lower-case hexadecimal characters and a zero.
void DigestPassword(const std::wstring& password, char out[33]);

class CLoginFrame : public CBaseDlg {
public:
    static constexpr size_t kMaxRememberedNames = 10;
    enum EKeyBlock { kBlockA = 0, kBlockB = 1, kBlockC = 2 };

    CLoginFrame();
    ~CLoginFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Show() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override;
    bool OnUpdate() override { return m_bCreated; }
    void ClampToScreen() override;

    // Remembered account names ("cache//logininfo.dat").
    virtual bool SaveLoginInfo();
    virtual bool LoadLoginInfo();
    void FillNameList();

    // Ends the login stage once the login scene has scrolled to the roles.
    bool OnSceneScrollDone();
    void SetInputLocked(bool locked);

    const std::vector<std::wstring>& GetRememberedNames() const { return m_names; }
    uint8_t GetRememberFlag() const { return m_byRemember; }
    const STRU_ROLE_LIST& GetRoleList() const { return m_roleList; }
    bool GetNoRole() const { return m_bNoRole; }
    bool IsShiftOn() const { return m_bShift; }
    bool IsLayoutLocked() const { return m_bLayoutLock; }
    // The characters of a key (1-based key number) on its normal or shifted face.
    static const wchar_t* KeyChar(EKeyBlock block, int key, bool shifted);
    static int KeyCount(EKeyBlock block);

    // A button that opens a page in the system's browser.
    struct STRU_WEB_BUTTON {
        const char* path;
        const wchar_t* address;
    };

protected:
    // Where the editions differ (the earlier edition's window overrides these).
    virtual const STRU_WEB_BUTTON* WebButtons(size_t* count) const;
    // The fonts of the two boxes.
    virtual void SetUpBoxes();
    // Account or password empty when the request is about to be sent.
    virtual void ShowEmptyFieldsNotice();
    // The account's roles (MSG_200413) and a later login-stage result (MSG_200414).
    virtual void OnRoleList(uint32_t code, uintptr_t list);
    virtual void OnLaterResult(uint32_t code);
    // The message box shows text, or the text joins its queue when it is already showing.
    void ShowFieldsNotice(const std::wstring& text, const std::wstring& queuedText);
    void ShowResultText(uint32_t code);

    CEGUI::Editbox* m_pNameEdit = nullptr;
    STRU_ROLE_LIST m_roleList;

private:
    // Login flow.
    bool OnLoginClicked(const CEGUI::EventArgs& args);
    void SendLogin();
    void OnLoginResult(uint32_t code, uintptr_t record);
    void OnCardResult(uint32_t code);
    void OnMsgBoxAnswer();
    void ShowBanBox();
    bool HandOverCredentials();
    std::wstring AccountText() const;
    std::wstring PasswordText() const;

    // Keys in the boxes, the web buttons, the remember box.
    bool OnAccountKeyDown(const CEGUI::EventArgs& args);
    bool OnPasswordKeyDown(const CEGUI::EventArgs& args);
    bool OnWebButton(const CEGUI::EventArgs& args);
    bool OnKeyboardButton(const CEGUI::EventArgs& args);
    bool OnRememberClicked(const CEGUI::EventArgs& args);

    // Soft keyboard.
    void SetUpSoftKeys();
    bool OnSoftKeyA(const CEGUI::EventArgs& args);
    bool OnSoftKeyB(const CEGUI::EventArgs& args);
    bool OnSoftKeyC(const CEGUI::EventArgs& args);
    void OnSoftKey(EKeyBlock block, int key);
    bool OnShiftToggle(const CEGUI::EventArgs& args);
    bool OnLockToggle(const CEGUI::EventArgs& args);
    bool OnBackspace(const CEGUI::EventArgs& args);
    void ShuffleKeyBlock(EKeyBlock block);
    void ShowShiftedKeys();
    CEGUI::Editbox* FocusedBox() const;
    bool OnBoxActivated(const CEGUI::EventArgs& args);
    bool OnBoxDeactivated(const CEGUI::EventArgs& args);

    CEGUI::Combobox* m_pNameCombo = nullptr;
    CEGUI::Editbox* m_pPasswordEdit = nullptr;
    CEGUI::Window* m_pLoginButton = nullptr;
    CEGUI::ToggleButton* m_pRememberCheck = nullptr;
    CEGUI::Window* m_pKeyboard = nullptr;
    // The box that had the input focus when the on-screen keyboard took it.
    CEGUI::Editbox* m_pTypingTarget = nullptr;

    std::vector<std::wstring> m_names;  // oldest first
    uint8_t m_byRemember = 0;
    // A login request is going out; an answer during the call unlocked the input.
    bool m_bRequesting = false;
    bool m_bUnlockedDuringRequest = false;

    // Soft keyboard: both faces of each key, its home place, the flags.
    struct STRU_SOFT_KEY {
        CEGUI::Window* normal = nullptr;
        CEGUI::Window* shifted = nullptr;
        CEGUI::UVector2 home;
    };
    std::vector<STRU_SOFT_KEY> m_keys[3];
    bool m_bShift = false;
    bool m_bLayoutLock = false;

    bool m_bNoRole = false;
};

}  // namespace KZ
