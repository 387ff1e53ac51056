#pragma once
// The frame behind all other frames: "GUIRoot" covers the screen and hands every event that falls
// on the bare screen to the current game-state behaviour.
#include "wnd/BaseDlg.h"

namespace KZ {

class CSheetFrame : public CBaseDlg {
public:
    bool Create(const wchar_t* ignoredName) override;
    void ClampToScreen() override {}

    virtual bool OnMouseEnters(const CEGUI::EventArgs& args);
    virtual bool OnMouseLeaves(const CEGUI::EventArgs& args);
    virtual bool OnMouseMove(const CEGUI::EventArgs& args);
    virtual bool OnMouseWheel(const CEGUI::EventArgs& args);
    virtual bool OnMouseButtonDown(const CEGUI::EventArgs& args);
    virtual bool OnMouseButtonUp(const CEGUI::EventArgs& args);
    virtual bool OnMouseClick(const CEGUI::EventArgs& args);
    virtual bool OnMouseDoubleClick(const CEGUI::EventArgs& args);
    virtual bool OnMouseTripleClick(const CEGUI::EventArgs& args);
    virtual bool OnKeyDown(const CEGUI::EventArgs& args);
    virtual bool OnKeyUp(const CEGUI::EventArgs& args);
};

}  // namespace KZ
