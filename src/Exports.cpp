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

OMBREL_EXPORT IMessagePublisher* GetGlobalMsgPublisher() { return GetGlobalMsgPublisherPtr(); }
