// The two entry points of libOmbrel.so.
#include "Mgr/GuiMgr.h"

#define OMBREL_EXPORT extern "C" __attribute__((visibility("default")))

OMBREL_EXPORT IGuiMgr* GetGlobalGuiMgr() { return CGuiMgr::GetInstance(); }

OMBREL_EXPORT IMessagePublisher* GetGlobalMsgPublisher() { return GetGlobalMsgPublisherPtr(); }
