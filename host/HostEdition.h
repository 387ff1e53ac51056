#pragma once
// `ombrel-host --edition early`: the earlier edition's windows in place of the current ones. The
// host then runs the library linked into it instead of loading libOmbrel.so (the shared library is
// the current edition), and the game folder holds the earlier edition's layouts (scripts/demo and
// scripts/gallery lay them over the current ones).
#include "HostOptions.h"
#include "Mgr/IGuiMgr.h"

// Whether the options ask for the earlier edition.
bool WantsEarlyEdition(const HostOptions& options);

// Registers the earlier edition's frames under the current names; before the manager starts.
void UseEarlyEdition();

// The entry points of the library linked into the host.
IGuiMgr* InProcessGuiMgr();
void* InProcessMsgPublisher();
