// The edition flag lives with the shared services: the data records branch on it too.
#include "Mgr/Edition.h"

namespace Ombrel {
namespace {
EEdition g_edition = EEdition::Current;
}

EEdition GetEdition() { return g_edition; }
void SetEdition(EEdition edition) { g_edition = edition; }
}  // namespace Ombrel
