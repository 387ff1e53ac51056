#pragma once
// The earlier edition's login windows. Its login window has no remembered names (a plain account
// box), other web buttons, a literal notice for empty fields, and no login scene: the roles go
// straight to "ChooseRoleFrame" (or, for an account without roles, to the pet adoption wizard
// "AdoptPetFrame"). Its verification picture dialog only closes on a right code.
#include "frames/login/LoginBreakFrame.h"
#include "frames/login/LoginFrame.h"

class CFrameRegistry;

namespace KZ {

class CEarlyLoginFrame : public CLoginFrame {
public:
    // No file of remembered names.
    bool SaveLoginInfo() override { return false; }
    bool LoadLoginInfo() override { return false; }

protected:
    const STRU_WEB_BUTTON* WebButtons(size_t* count) const override;
    void SetUpBoxes() override;
    void ShowEmptyFieldsNotice() override;
    void OnRoleList(uint32_t code, uintptr_t list) override;
    void OnLaterResult(uint32_t code) override;
};

class CEarlyLoginBreakFrame : public CLoginBreakFrame {
protected:
    void OnCodeAccepted() override {}
};

// The earlier edition's windows in place of the current ones of the same names.
void RegisterEarlyFrames(CFrameRegistry& registry);
// The names the earlier edition registers that the current one does not have.
const wchar_t* const* EarlyOnlyFrameNames(size_t* count);

}  // namespace KZ
