/*
 * Keeps an ordered list of responders for each message id and delivers each Send to them
 * synchronously, in subscription order, passing only the first two values. A depth counter tracks
 * Sends nested inside OnMessage. While the depth is above zero, removals null entries in place and
 * Release only sets a flag. When the outermost Send returns, Sweep compacts the nulled lists and
 * drops empty ones, and the object then deletes itself if a Release came in meanwhile.
 */
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "ferrow/MessagePublisher.h"

namespace {

// Subscribers of one id. During a delivery an unsubscribed entry is nulled in place
// instead of erased, so that the index of every delivery loop stays valid; nulled
// entries are swept once no delivery runs any more.
struct SubscriberList {
  // Entries stay in subscription order; a null entry is a hole left by a removal during delivery.
  std::vector<IMessageResponder*> responders;
  bool hasHoles = false;
};

class CPublisher final : public IMessagePublisher {
 public:
  // Deleting while the depth is above zero would free the object under Send frames that are still
  // looping, so the delete waits for the outermost Send.
  void Release() override {
    if (m_depth > 0) {
      m_releasePending = true;
      return;
    }
    delete this;
  }

  bool Subscribe(uint32_t id, IMessageResponder* responder) override {
    if (!responder) return false;
    SubscriberList& list = m_lists[id];
    // A pair that is already present is refused, so a responder hears an id at most once per
    // message. A hole does not match, so a responder re-subscribed during delivery is appended
    // past the running loop's count.
    if (std::find(list.responders.begin(), list.responders.end(), responder) != list.responders.end()) return false;
    list.responders.push_back(responder);
    return true;
  }

  bool Unsubscribe(uint32_t id, IMessageResponder* responder) override {
    auto it = m_lists.find(id);
    if (it == m_lists.end() || !responder) return false;
    return Remove(it->second, responder);
  }

  void UnsubscribeAll(IMessageResponder* responder) override {
    if (!responder) return;
    for (auto& entry : m_lists) Remove(entry.second, responder);
  }

  void Send(uint32_t id, uintptr_t value1, uintptr_t value2, uintptr_t, uintptr_t) override {
    auto it = m_lists.find(id);
    if (it == m_lists.end()) return;
    ++m_depth;
    // Responders added during this delivery sit past the count taken here. The
    // list object itself stays put: map nodes never move and lists are only
    // erased by the sweep, which waits for depth 0.
    SubscriberList& list = it->second;
    const size_t count = list.responders.size();
    // The vector is re-read at every step, so a Subscribe in a handler that makes the vector
    // reallocate does not break the loop.
    for (size_t i = 0; i < count && i < list.responders.size(); ++i) {
      IMessageResponder* responder = list.responders[i];
      if (responder) responder->OnMessage(id, value1, value2);
    }
    if (--m_depth == 0) {
      Sweep();
      if (m_releasePending) delete this;
    }
  }

  void ClearSubscribers(uint32_t id, uintptr_t) override {
    auto it = m_lists.find(id);
    if (it == m_lists.end()) return;
    if (m_depth > 0) {
      // Nulling instead of erasing keeps the running loops' indices; the sweep at depth 0 erases
      // the emptied list.
      std::fill(it->second.responders.begin(), it->second.responders.end(), nullptr);
      it->second.hasHoles = true;
      m_dirty = true;
    } else {
      m_lists.erase(it);
    }
  }

  size_t GetSubscriberCount(uint32_t id) const override {
    auto it = m_lists.find(id);
    if (it == m_lists.end()) return 0;
    // Holes are not counted, so a responder removed during delivery is already missing from the
    // count.
    return static_cast<size_t>(std::count_if(it->second.responders.begin(), it->second.responders.end(),
                                             [](const IMessageResponder* r) { return r != nullptr; }));
  }

  bool IsSubscribed(uint32_t id, const IMessageResponder* responder) const override {
    auto it = m_lists.find(id);
    if (it == m_lists.end() || !responder) return false;
    const auto& r = it->second.responders;
    return std::find(r.begin(), r.end(), responder) != r.end();
  }

 private:
  ~CPublisher() override = default;

  bool Remove(SubscriberList& list, IMessageResponder* responder) {
    auto pos = std::find(list.responders.begin(), list.responders.end(), responder);
    if (pos == list.responders.end()) return false;
    if (m_depth > 0) {
      *pos = nullptr;
      list.hasHoles = true;
      m_dirty = true;
    } else {
      list.responders.erase(pos);
    }
    return true;
  }

  void Sweep() {
    // m_dirty is set only by removals at depth above zero. An empty list left by a removal at
    // depth 0 stays in the map until some sweep runs.
    if (!m_dirty) return;
    m_dirty = false;
    for (auto it = m_lists.begin(); it != m_lists.end();) {
      SubscriberList& list = it->second;
      if (list.hasHoles) {
        list.responders.erase(std::remove(list.responders.begin(), list.responders.end(), nullptr),
                              list.responders.end());
        list.hasHoles = false;
      }
      if (list.responders.empty()) {
        it = m_lists.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::unordered_map<uint32_t, SubscriberList> m_lists;
  int m_depth = 0;
  bool m_dirty = false;
  bool m_releasePending = false;
};

}  // namespace

IMessagePublisher* CreateMsgPublisher(const char* name, IMessagePublisher** out) {
  IMessagePublisher* publisher = nullptr;
  // Only this exact, case-sensitive name makes a publisher. Any other name, or null, gives null,
  // and that null is still written to out when out is given.
  if (name && std::strcmp(name, "CPublisher") == 0) publisher = new CPublisher();
  if (out) *out = publisher;
  return publisher;
}

void ReleaseMsgPublisher(IMessagePublisher* publisher) {
  if (publisher) publisher->Release();
}
