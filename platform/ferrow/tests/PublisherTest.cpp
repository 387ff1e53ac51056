/*
 * Tests the publisher through its interface with Probe responders, each of which appends every
 * delivery, tagged with its name, to a shared journal. A test compares whole journals to check who
 * heard what, and in which order. Probe actions run inside OnMessage, so they drive nested Sends,
 * subscription changes, deletions and Release during delivery. Fixture publishers are owned by a
 * unique_ptr whose deleter calls ReleaseMsgPublisher.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ferrow/MessagePublisher.h"

namespace {

struct Received {
  std::string who;
  uint32_t id;
  uintptr_t w, l;
  // Equality and the stream operator below let EXPECT_EQ compare journals and print them when they
  // differ.
  bool operator==(const Received& o) const { return who == o.who && id == o.id && w == o.w && l == o.l; }
};

std::ostream& operator<<(std::ostream& os, const Received& r) {
  return os << r.who << ":" << r.id << "(" << r.w << "," << r.l << ")";
}

// A responder that logs what it receives into a shared journal and may run an action.
class Probe : public IMessageResponder {
 public:
  // The journal is borrowed and must outlive the probe.
  Probe(std::string name, std::vector<Received>* journal) : m_name(std::move(name)), m_journal(journal) {}
  void OnMessage(uint32_t id, uintptr_t w, uintptr_t l) override {
    m_journal->push_back({m_name, id, w, l});
    if (action) action(id, w, l);
  }
  std::function<void(uint32_t, uintptr_t, uintptr_t)> action;

 private:
  std::string m_name;
  std::vector<Received>* m_journal;
};

struct PublisherDeleter {
  void operator()(IMessagePublisher* p) const { ReleaseMsgPublisher(p); }
};
using PublisherPtr = std::unique_ptr<IMessagePublisher, PublisherDeleter>;

PublisherPtr MakePublisher() {
  IMessagePublisher* out = nullptr;
  IMessagePublisher* p = CreateMsgPublisher("CPublisher", &out);
  // Every fixture publisher also checks that the returned pointer and the out pointer agree.
  EXPECT_EQ(p, out);
  return PublisherPtr(p);
}

class PublisherTest : public ::testing::Test {
 protected:
  PublisherPtr pub = MakePublisher();
  std::vector<Received> journal;
  Probe a{"a", &journal};
  Probe b{"b", &journal};
  Probe c{"c", &journal};
};

TEST(PublisherCreation, OnlyTheKnownNameMakesAPublisher) {
  struct Case {
    const char* name;
    bool made;
  };
  const std::vector<Case> kCases{{"CPublisher", true}, {"cpublisher", false}, {"", false}, {nullptr, false}};
  for (const Case& c : kCases) {
    // The non-null starting value shows that out is overwritten, with null, for rejected names
    // too.
    IMessagePublisher* out = reinterpret_cast<IMessagePublisher*>(0x1);
    IMessagePublisher* p = CreateMsgPublisher(c.name, &out);
    EXPECT_EQ(p != nullptr, c.made) << (c.name ? c.name : "null");
    EXPECT_EQ(out, p) << "the out pointer is always written";
    ReleaseMsgPublisher(p);
  }
  // Releasing null must do nothing.
  ReleaseMsgPublisher(nullptr);
  IMessagePublisher* noOut = CreateMsgPublisher("CPublisher", nullptr);  // no out pointer needed
  EXPECT_NE(noOut, nullptr);
  ReleaseMsgPublisher(noOut);
}

TEST_F(PublisherTest, RoutesByIdInSubscriptionOrderWithTheFirstTwoValues) {
  pub->Subscribe(100, &b);
  pub->Subscribe(100, &a);
  pub->Subscribe(200, &c);
  // The publisher drops 9 and 10; only 7 and 8 reach the responders.
  pub->Send(100, 7, 8, 9, 10);
  pub->Send(200, 0xFFFFFFFFu, 1);
  pub->Send(300, 1, 2);  // nobody listens
  const std::vector<Received> expected{{"b", 100, 7, 8}, {"a", 100, 7, 8}, {"c", 200, 0xFFFFFFFFu, 1}};
  EXPECT_EQ(journal, expected);
}

TEST_F(PublisherTest, CarriesFullWidthPointerValues) {
  int record = 42;
  uintptr_t address = reinterpret_cast<uintptr_t>(&record);
  a.action = [&](uint32_t, uintptr_t w, uintptr_t) { EXPECT_EQ(*reinterpret_cast<int*>(w), 42); };
  pub->Subscribe(2637, &a);
  // An address and an all-ones value show that neither value is cut to a narrower width on the
  // way.
  pub->Send(2637, address, ~uintptr_t(0));
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].w, address);
  EXPECT_EQ(journal[0].l, ~uintptr_t(0));
}

TEST_F(PublisherTest, SubscriptionBookkeeping) {
  EXPECT_TRUE(pub->Subscribe(1, &a));
  EXPECT_FALSE(pub->Subscribe(1, &a)) << "a second subscription of the same pair is refused";
  EXPECT_FALSE(pub->Subscribe(1, nullptr));
  EXPECT_TRUE(pub->Subscribe(1, &b));
  EXPECT_TRUE(pub->Subscribe(2, &a));
  EXPECT_EQ(pub->GetSubscriberCount(1), 2u);
  pub->Send(1);
  // The refused duplicate adds no second delivery to a, so a and b give one entry each.
  EXPECT_EQ(journal.size(), 2u) << "a is reached once";

  EXPECT_TRUE(pub->Unsubscribe(1, &a));
  EXPECT_FALSE(pub->Unsubscribe(1, &a));
  EXPECT_FALSE(pub->Unsubscribe(99, &a));
  EXPECT_TRUE(pub->IsSubscribed(2, &a));
  pub->UnsubscribeAll(&a);
  EXPECT_FALSE(pub->IsSubscribed(2, &a));
  EXPECT_TRUE(pub->IsSubscribed(1, &b));

  // This runs at depth 0, so the id's list is erased outright.
  pub->ClearSubscribers(1, 0);
  EXPECT_EQ(pub->GetSubscriberCount(1), 0u);
  journal.clear();
  pub->Send(1);
  pub->Send(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(pub->Subscribe(1, &a)) << "a cleared id can be subscribed again";
}

TEST_F(PublisherTest, ReentrantSendsAreDeliveredDepthFirst) {
  // a answers 1 with 2; b, on 2, sends 3; all before the outer Send returns.
  a.action = [&](uint32_t id, uintptr_t w, uintptr_t) {
    if (id == 1) pub->Send(2, w + 1, 0);
  };
  b.action = [&](uint32_t id, uintptr_t w, uintptr_t) {
    if (id == 2) pub->Send(3, w + 1, 0);
  };
  pub->Subscribe(1, &a);
  pub->Subscribe(1, &c);
  pub->Subscribe(2, &b);
  pub->Subscribe(3, &c);
  // Trace: a gets (1,10) and sends (2,11); b gets that and sends (3,12); c gets that; only then
  // does the outer loop reach c for id 1.
  pub->Send(1, 10, 0);
  const std::vector<Received> expected{{"a", 1, 10, 0}, {"b", 2, 11, 0}, {"c", 3, 12, 0}, {"c", 1, 10, 0}};
  EXPECT_EQ(journal, expected);
}

TEST_F(PublisherTest, ReentrantSendOfTheSameIdReachesEveryoneOnce) {
  int depth = 0;
  a.action = [&](uint32_t, uintptr_t w, uintptr_t) {
    // The depth guard allows exactly one nested Send, with w 1. Both a and b hear it before b
    // hears the outer message with w 0.
    if (w == 0 && depth++ == 0) pub->Send(5, 1, 0);
  };
  pub->Subscribe(5, &a);
  pub->Subscribe(5, &b);
  pub->Send(5, 0, 0);
  const std::vector<Received> expected{{"a", 5, 0, 0}, {"a", 5, 1, 0}, {"b", 5, 1, 0}, {"b", 5, 0, 0}};
  EXPECT_EQ(journal, expected);
}

TEST_F(PublisherTest, ChangesDuringDelivery) {
  // Each case: what a (the first responder of id 9) does while 9 is delivered,
  // and who receives the current and the next message.
  struct Case {
    const char* what;
    std::function<void(IMessagePublisher&, Probe&, Probe&, Probe&)> act;
    std::vector<std::string> first;
    std::vector<std::string> second;
  };
  // Removals during delivery hide later entries at once. A responder that removes itself still
  // finishes the current call. A clear empties the id. A re-subscription goes to the end, so it is
  // heard only on the next message.
  const std::vector<Case> kCases{
      {"unsubscribe a later responder",
       [](IMessagePublisher& p, Probe&, Probe& b, Probe&) { p.Unsubscribe(9, &b); },
       {"a", "c"}, {"a", "c"}},
      {"unsubscribe itself",
       [](IMessagePublisher& p, Probe& a, Probe&, Probe&) { p.Unsubscribe(9, &a); },
       {"a", "b", "c"}, {"b", "c"}},
      {"unsubscribe all of a later responder",
       [](IMessagePublisher& p, Probe&, Probe&, Probe& c) { p.UnsubscribeAll(&c); },
       {"a", "b"}, {"a", "b"}},
      {"clear the id",
       [](IMessagePublisher& p, Probe&, Probe&, Probe&) { p.ClearSubscribers(9, 0); },
       {"a"}, {}},
      {"unsubscribe then subscribe a later responder again",
       [](IMessagePublisher& p, Probe&, Probe& b, Probe&) {
         p.Unsubscribe(9, &b);
         p.Subscribe(9, &b);
       },
       {"a", "c"}, {"a", "c", "b"}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    PublisherPtr p = MakePublisher();
    std::vector<Received> got;
    Probe pa{"a", &got}, pb{"b", &got}, pc{"c", &got};
    bool done = false;
    pa.action = [&](uint32_t, uintptr_t, uintptr_t) {
      // done limits the change to the first message, so the second Send shows its lasting effect.
      if (!done) k.act(*p, pa, pb, pc);
      done = true;
    };
    p->Subscribe(9, &pa);
    p->Subscribe(9, &pb);
    p->Subscribe(9, &pc);
    auto names = [&]() {
      std::vector<std::string> n;
      for (const Received& r : got) n.push_back(r.who);
      got.clear();
      return n;
    };
    p->Send(9);
    EXPECT_EQ(names(), k.first);
    p->Send(9);
    EXPECT_EQ(names(), k.second);
  }
}

TEST_F(PublisherTest, ANewcomerHearsTheNextMessageNotTheCurrentOne) {
  a.action = [&](uint32_t, uintptr_t w, uintptr_t) {
    // c is appended past the count taken for the running Send, so the first message c hears is the
    // one with w 1.
    if (w == 0) pub->Subscribe(4, &c);
  };
  pub->Subscribe(4, &a);
  pub->Subscribe(4, &b);
  pub->Send(4, 0);
  pub->Send(4, 1);
  const std::vector<Received> expected{{"a", 4, 0, 0}, {"b", 4, 0, 0}, {"a", 4, 1, 0}, {"b", 4, 1, 0}, {"c", 4, 1, 0}};
  EXPECT_EQ(journal, expected);
}

// A responder deleted by an earlier responder of the same message must not be
// called (under ASan a call would be a use after free).
TEST_F(PublisherTest, AResponderDeletedDuringDeliveryIsNotCalled) {
  auto victim = std::make_unique<Probe>("victim", &journal);
  IMessageResponder* raw = victim.get();
  a.action = [&](uint32_t, uintptr_t, uintptr_t) {
    // The unsubscribe nulls the victim's slot before the delete, so the loop skips it.
    pub->UnsubscribeAll(raw);
    victim.reset();
  };
  pub->Subscribe(6, &a);
  pub->Subscribe(6, raw);
  pub->Subscribe(6, &b);
  pub->Send(6, 0);
  const std::vector<Received> expected{{"a", 6, 0, 0}, {"b", 6, 0, 0}};
  EXPECT_EQ(journal, expected);
}

// A responder that unsubscribes itself and is deleted in its own handler, as a
// one-shot confirmation callback does.
TEST(PublisherLifetime, AOneShotResponderMayDeleteItselfInItsHandler) {
  PublisherPtr pub = MakePublisher();
  std::vector<Received> journal;
  struct OneShot : Probe {
    OneShot(IMessagePublisher* p, std::vector<Received>* j) : Probe("once", j), pub(p) {}
    void OnMessage(uint32_t id, uintptr_t w, uintptr_t l) override {
      Probe::OnMessage(id, w, l);
      pub->Unsubscribe(id, this);
      // At depth 1 the unsubscribe nulls this slot, so nothing calls the deleted object again; the
      // sweep later removes the hole.
      delete this;
    }
    IMessagePublisher* pub;
  };
  Probe after{"after", &journal};
  pub->Subscribe(2099178, new OneShot(pub.get(), &journal));
  pub->Subscribe(2099178, &after);
  pub->Send(2099178, 100, 2);
  pub->Send(2099178, 100, 1);
  const std::vector<Received> expected{{"once", 2099178, 100, 2}, {"after", 2099178, 100, 2}, {"after", 2099178, 100, 1}};
  EXPECT_EQ(journal, expected);
}

TEST(PublisherLifetime, ReleaseDuringDeliveryWaitsForTheOutermostSend) {
  IMessagePublisher* pub = CreateMsgPublisher("CPublisher", nullptr);
  std::vector<Received> journal;
  Probe a{"a", &journal}, b{"b", &journal};
  // At depth 1 the release is deferred, so b is still reached. The publisher is freed when Send
  // returns and pub is not used after that.
  a.action = [&](uint32_t, uintptr_t, uintptr_t) { ReleaseMsgPublisher(pub); };
  pub->Subscribe(1, &a);
  pub->Subscribe(1, &b);
  pub->Send(1, 0);  // frees the publisher on return; ASan checks the rest of the delivery
  const std::vector<Received> expected{{"a", 1, 0, 0}, {"b", 1, 0, 0}};
  EXPECT_EQ(journal, expected);
}

// The confirmation exchange as the windows run it over the transport.
TEST_F(PublisherTest, ConfirmationExchange) {
  constexpr uint32_t kAnswer = 2099178, kContext = 2099181;
  // The box: on the context message it answers at once with the tag and "confirm" (2).
  Probe box{"box", &journal};
  box.action = [&](uint32_t id, uintptr_t, uintptr_t tag) {
    if (id == kContext) pub->Send(kAnswer, tag, 2);
  };
  pub->Subscribe(kContext, &box);
  pub->Subscribe(kAnswer, &b);  // a stale asker
  // The clear runs at depth 0 and erases b's subscription, so only a hears the answer.
  pub->ClearSubscribers(kAnswer, 0);
  pub->Subscribe(kAnswer, &a);
  // The box reads the tag 77 from the second value and answers with 77 and 2.
  pub->Send(kContext, 0, 77, 0, 0);
  const std::vector<Received> expected{{"box", kContext, 0, 77}, {"a", kAnswer, 77, 2}};
  EXPECT_EQ(journal, expected);
}

}  // namespace
