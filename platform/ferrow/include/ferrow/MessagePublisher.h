#pragma once
// Message transport: game events and window-to-window messages.
//
// A message is sent with an id and four values and received with the id and the
// first two. Values that carry the address of a record are uintptr_t; such a
// record lives only during the Send call.
//
// Delivery is synchronous and re-entrant: Send calls every responder of the id
// before it returns, and a responder may Send, Subscribe or Unsubscribe from
// inside OnMessage. A responder unsubscribed during a delivery receives nothing
// more from it (so it may be deleted right after unsubscribing); a responder
// subscribed during a delivery receives the next Send, not the current one.

#include <cstddef>
#include <cstdint>

class IMessageResponder {
 public:
  virtual ~IMessageResponder() = default;
  virtual void OnMessage(uint32_t id, uintptr_t wparam, uintptr_t lparam) = 0;
};

class IMessagePublisher {
 public:
  // Frees the publisher (ReleaseMsgPublisher calls it). During a delivery the
  // free waits until the outermost Send returns.
  virtual void Release() = 0;
  // Later sends of id reach the responder. False for a null responder or when it
  // is subscribed to id already (it still receives each message once).
  virtual bool Subscribe(uint32_t id, IMessageResponder* responder) = 0;
  // False when the responder was not subscribed to id.
  virtual bool Unsubscribe(uint32_t id, IMessageResponder* responder) = 0;
  // The responder receives nothing more, from any id.
  virtual void UnsubscribeAll(IMessageResponder* responder) = 0;
  // Delivers to every responder of id, in subscription order, before returning.
  virtual void Send(uint32_t id, uintptr_t value1 = 0, uintptr_t value2 = 0, uintptr_t value3 = 0,
                    uintptr_t value4 = 0) = 0;
  // Drops every responder of id. The second value is reserved (0).
  virtual void ClearSubscribers(uint32_t id, uintptr_t reserved = 0) = 0;

  // Inspection, for diagnostics and tests.
  virtual size_t GetSubscriberCount(uint32_t id) const = 0;
  virtual bool IsSubscribed(uint32_t id, const IMessageResponder* responder) const = 0;

 protected:
  virtual ~IMessagePublisher() = default;
};

// Creates the publisher of the given kind and stores it in *out (when out is not
// null). The one kind is "CPublisher"; any other name gives null.
IMessagePublisher* CreateMsgPublisher(const char* name, IMessagePublisher** out);
// Releases a publisher from CreateMsgPublisher; null is ignored.
void ReleaseMsgPublisher(IMessagePublisher* publisher);
