#pragma once
// `ombrel-host --edition early`: the earlier edition's windows in place of the current ones. The
// host then loads libOmbrelEarly.so beside libOmbrel.so (the gallery runs the library linked into the
// host, switched to the earlier edition), and the game folder holds the earlier edition's layouts
// (scripts/demo and scripts/gallery lay them over the current ones).
#include "HostOptions.h"
#include "Mgr/IGuiMgr.h"

// Whether the options ask for the earlier edition.
bool WantsEarlyEdition(const HostOptions& options);

// Switches the library linked into the host to the earlier edition; before the manager starts.
void UseEarlyEdition();

