#pragma once
// The full list of frame names. A name whose window is not written yet builds a placeholder frame
// that loads its layout and shows it, so every name opens; each window's own class replaces its
// placeholder in RegisterFrameFactories.
#include <cstddef>

#include "wnd/BaseDlg.h"

class CFrameRegistry;

namespace KZ {
class CPlaceholderFrame : public CBaseDlg {
public:
    // The stand-ins of the heads-up windows stay off the main screen (PlaceholderFrame.cpp).
    void Show() override;
};
// "GuildAcademeFrame" builds the guild skill study window.
class CStudyGuildSkill : public CBaseDlg {};
}  // namespace KZ

// The 256 names in registration order.
const wchar_t* const* RegisteredFrameNames(size_t* count);
// Registers a placeholder under every name; called first, so built windows replace them.
void RegisterPlaceholderFrames(CFrameRegistry& registry);
