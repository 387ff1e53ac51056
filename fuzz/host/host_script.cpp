// The demo host's message script: the reader, then every step sent for 64 frames.
#include <cstdint>

#include "FuzzFiles.h"
#include "GameMessageScript.h"
#include "ferrow/MessagePublisher.h"

namespace {

// Numbers in a script may stand for any lparam: the messages are counted, never followed.
class CCountingPublisher : public IMessagePublisher {
public:
    void Release() override {}
    bool Subscribe(uint32_t, IMessageResponder*) override { return false; }
    bool Unsubscribe(uint32_t, IMessageResponder*) override { return false; }
    void UnsubscribeAll(IMessageResponder*) override {}
    void Send(uint32_t id, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override { sum += id; }
    void ClearSubscribers(uint32_t, uintptr_t) override {}
    size_t GetSubscriberCount(uint32_t) const override { return 0; }
    bool IsSubscribed(uint32_t, const IMessageResponder*) const override { return false; }
    size_t sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    ombrel_fuzz::WriteInput("messages.txt", data, size);
    CGameMessageScript script;
    if (script.Load(ombrel_fuzz::ScratchDir() + "/messages.txt")) {
        CCountingPublisher publisher;
        for (int frame = 0; frame < 64; ++frame)
            script.SendDue(frame, &publisher);
    }
    return 0;
}
