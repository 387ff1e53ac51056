#pragma once
// Which edition of the library this process runs. Both editions are built from the same sources:
// libOmbrel.so is the current one, libOmbrelEarly.so the earlier one, whose entry point sets the
// edition before the manager starts. Its differences branch on IsEarlyEdition() or live in
// edition-early/.
namespace Ombrel {
enum class EEdition { Early = 0, Current = 1 };
EEdition GetEdition();
// Called by the earlier edition's entry point (and by hosts and tests that run it in-process) before
// the manager starts; the frame registry reads it when it first builds its table.
void SetEdition(EEdition edition);
inline bool IsEarlyEdition() { return GetEdition() == EEdition::Early; }
}  // namespace Ombrel
