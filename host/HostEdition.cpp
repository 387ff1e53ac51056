/*
 * Registers the --edition option during static initialisation, accepting only "early" or
 * "current". WantsEarlyEdition reads the parsed value, and UseEarlyEdition sets the library's
 * edition and registers the early frames.
 */
#include "HostEdition.h"

#include "Mgr/Edition.h"
#include "Mgr/GuiMgr.h"
#include "edition-early/EarlyLoginFrames.h"
#include "wnd/FrameRegistry.h"

namespace {

bool CheckEdition(const std::string& value) { return value == "early" || value == "current"; }

const bool kEditionOption = AddHostOption(
    {"--edition", "NAME", "the windows of an edition: current (default) or early (libOmbrelEarly.so)", &CheckEdition});

}  // namespace

bool WantsEarlyEdition(const HostOptions& options) {
    const auto edition = options.extra.find("--edition");
    return edition != options.extra.end() && edition->second == "early";
}

void UseEarlyEdition() {
    Ombrel::SetEdition(Ombrel::EEdition::Early);
    KZ::RegisterEarlyFrames(CFrameRegistry::Instance());
}

