// Item operations of the item windows: recorded, and answered when an answer is set.
#include "SimWorldBases.h"
#include "quenby/Sim.h"
#include "quenby/SimItemOps.h"

namespace quenby {
namespace {

// Holds the scripted answer for item operations. ResetItemOps replaces it with a
// default-constructed one, which clears any answer code set earlier.
SimItemOps g_ops;
// A single result record shared by every publish. Its address goes out with each message, so a
// listener that reads it after a later publish sees the later values.
STRU_ITEM_OP_RESULT g_result;

}  // namespace

SimItemOps& ItemOps() { return g_ops; }
void ResetItemOps() { g_ops = SimItemOps(); }

// Fills the shared record, then publishes its address with textId as the second value. Returns
// whatever Publish returns.
bool PublishItemOpResult(int32_t code, int8_t operation, uint32_t textId) {
  g_result.code = code;
  g_result.operation = operation;
  return Sim().Publish(0x200785, textId, reinterpret_cast<uintptr_t>(&g_result));
}

void CSimHeroExt::RequestItemOperation(uint8_t operation, const std::vector<STRU_ITEM_SLOT_REF>& records,
                                       uint32_t extra, uint8_t value) {
  // The arguments are logged in this order: the operation, one text per record in the form
  // bag:position x count # typeId, then extra and value.
  std::vector<std::string> args{Arg(operation)};
  for (const STRU_ITEM_SLOT_REF& r : records)
    args.push_back(Arg(r.bagId) + ":" + Arg(r.position) + "x" + Arg(r.count) + "#" + Arg(r.typeId));
  args.insert(args.end(), {Arg(extra), Arg(value)});
  Sim().Record("IHero::RequestItemOperation", args);
  // A result is published only when an answer code has been set. The requested operation is
  // narrowed to int8_t for the record.
  if (g_ops.answerCode) PublishItemOpResult(*g_ops.answerCode, static_cast<int8_t>(operation), g_ops.answerTextId);
}

}  // namespace quenby
