#pragma once
// Item operations of the simulation (IHero::RequestItemOperation): every request is recorded with its
// slot records as "bag:position xcount #type"; an answer set here is published as MSG_200785 right
// after the request, otherwise tests and scenarios publish one with PublishItemOpResult.

#include <cstdint>
#include <optional>

namespace quenby {

struct SimItemOps {
  // The answer to the next requests: the result code (0x80000000 success) and the text id
  // (0x80000000: none); the operation is the one requested.
  std::optional<int32_t> answerCode;
  uint32_t answerTextId = 0x80000000u;
};

SimItemOps& ItemOps();
void ResetItemOps();
// Publishes MSG_200785 (text id, result record); the record stays valid until the next one.
bool PublishItemOpResult(int32_t code, int8_t operation, uint32_t textId = 0x80000000u);

}  // namespace quenby
