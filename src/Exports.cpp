// The two entry points of libOmbrel.so, and of libOmbrelEarly.so when built as the earlier edition.
#include "Mgr/Edition.h"
#include "Mgr/GuiMgr.h"

#define OMBREL_EXPORT extern "C" __attribute__((visibility("default")))

OMBREL_EXPORT IGuiMgr* GetGlobalGuiMgr() {
#ifdef OMBREL_EDITION_EARLY
    Ombrel::SetEdition(Ombrel::EEdition::Early);
#endif
    return CGuiMgr::GetInstance();
}

// The host takes it through PFN_GetGlobalMsgPublisher, so it has that type exactly.
OMBREL_EXPORT void* GetGlobalMsgPublisher() { return GetGlobalMsgPublisherPtr(); }
