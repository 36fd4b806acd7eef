/*
 * Checks the order in which an event calls its handlers and what happens when they change or call
 * the event while it is running. Handlers append to a list, and the tests compare that list after
 * one or more calls.
 */
#include "engine/core/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;

// The ids of a and c are dropped and both stay subscribed; only an explicit Unsubscribe removes a
// handler.
TEST(Event, CallsHandlersInSubscriptionOrderWithTheArgument) {
  Event<int> event;
  std::vector<std::string> calls;
  event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  const auto b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
  event(1);
  event.Unsubscribe(b);
  event(2);
  EXPECT_THAT(calls, ElementsAre("a1", "b1", "c1", "a2", "c2"));
}

TEST(Event, ChangesMadeDuringACall) {
  Event<> event;
  std::vector<std::string> calls;
  // Both ids are captured by reference, as each is known only after Subscribe returns, before the
  // first call.
  Event<>::Id self = 0;
  Event<>::Id later = 0;
  self = event.Subscribe([&] {
    calls.push_back("self");
    event.Unsubscribe(self);  // a display that unsubscribes as it reacts
  });
  event.Subscribe([&] {
    calls.push_back("remover");
    // In the second call this id is already gone, and removing it again has no effect.
    event.Unsubscribe(later);
    event.Subscribe([&] { calls.push_back("added"); });
  });
  later = event.Subscribe([&] { calls.push_back("later"); });
  event();
  EXPECT_THAT(calls, ElementsAre("self", "remover")) << "removed: not called; added: next call";
  calls.clear();
  // This call subscribes another "added", which also waits, so just the one from the first call
  // appears.
  event();
  EXPECT_THAT(calls, ElementsAre("remover", "added"));
}

TEST(Event, ACallInsideACallSeesTheSameHandlers) {
  Event<int> event;
  std::vector<int> seen;
  event.Subscribe([&](int depth) {
    seen.push_back(depth);
    // Calls the event from its own handler, ending at depth 2.
    if (depth < 2) event(depth + 1);
  });
  event(0);
  EXPECT_THAT(seen, ElementsAre(0, 1, 2));
  EXPECT_FALSE(event.empty());
}

TEST(Event, ClearRemovesEveryHandlerEvenFromInsideACall) {
  Event<> event;
  std::vector<std::string> calls;
  event.Subscribe([&] {
    calls.push_back("first");
    // Stops "second" within this same call, and leaves nothing for the next one to run.
    event.Clear();
  });
  event.Subscribe([&] { calls.push_back("second"); });
  event();
  event();
  EXPECT_THAT(calls, ElementsAre("first"));
  EXPECT_TRUE(event.empty());
  // A cleared event still takes new handlers.
  event.Subscribe([&] { calls.push_back("new"); });
  event();
  EXPECT_THAT(calls, ElementsAre("first", "new"));
}

}  // namespace
}  // namespace engine
