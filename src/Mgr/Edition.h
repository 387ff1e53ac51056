#pragma once
// Which edition of the library this build is. The earlier edition is built from the same sources;
// its differences branch on this constant (or live in edition-early/).
namespace Ombrel {
enum class EEdition { Early = 0, Current = 1 };
#ifdef OMBREL_EDITION_EARLY
constexpr EEdition kEdition = EEdition::Early;
#else
constexpr EEdition kEdition = EEdition::Current;
#endif
constexpr bool IsEarlyEdition() { return kEdition == EEdition::Early; }
}  // namespace Ombrel
