#pragma once
// One private talk: the partner's contact, the talk window and the bubble that stands for the talk
// while it is minimised. State 0: window shown; 1: minimised to the bubble.
#include <cstdint>

#include "quenby/Contacts.h"

class IMessagePublisher;

namespace KZ {

class CTalkFrame;
class CBlebFrame;

class CTalkStatus {
public:
    CTalkStatus();
    virtual ~CTalkStatus();
    CTalkStatus(const CTalkStatus&) = delete;
    CTalkStatus& operator=(const CTalkStatus&) = delete;

    // The contact is copied; without one the talk ignores Init, SetState and Notify.
    void SetContact(const STRU_FRIEND_ENTRY* contact);
    const STRU_FRIEND_ENTRY* GetContact() const { return m_bHasContact ? &m_contact : nullptr; }
    void Init(IMessagePublisher* publisher, int32_t bubbleIndex);
    void SetState(uint8_t state);
    uint8_t GetState() const { return m_byState; }
    void Notify();

    CTalkFrame* GetTalkFrame() const { return m_pTalkFrame; }
    CBlebFrame* GetBleb() const { return m_pBleb; }

private:
    CTalkFrame* m_pTalkFrame = nullptr;
    CBlebFrame* m_pBleb = nullptr;
    STRU_FRIEND_ENTRY m_contact;
    bool m_bHasContact = false;
    uint8_t m_byState = 0;
};

}  // namespace KZ
