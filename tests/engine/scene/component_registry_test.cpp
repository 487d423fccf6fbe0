// Registered operations called with text arguments: what they report back, from the
// argument checks and from the operations that return a Status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/component_registry.h"

namespace lagoon {
namespace {

// Offers one operation of each kind the registry has to report on: one that returns nothing, one
// whose Status can go either way, and one that fails with an empty message. Its fields show
// whether a method really ran.
class Counter : public Component {
  LAGOON_COMPONENT(Counter)

 public:
  void Add(int32_t amount) { total += amount; }
  // Takes slots 0 to 2 only.
  Status Put(int32_t slot, int32_t value) {
    // Comes before the write, so a refused slot changes nothing and the index below is always one
    // of the three elements.
    if (slot < 0 || slot > 2) return Fail("Put: slot " + std::to_string(slot) + " is not 0 to 2");
    slots[static_cast<size_t>(slot)] = value;
    return {};
  }
  Status Refuse() { return Fail(""); }  // a failure that forgot to say why

  int32_t total = 0;
  std::vector<int32_t> slots = std::vector<int32_t>(3, 0);
};

class OperationTest : public ::testing::Test {
 protected:
  OperationTest() {
    registry_.Register<Counter>()
        .Operation("Add", &Counter::Add)
        .Operation("Put", &Counter::Put)
        .Operation("Refuse", &Counter::Refuse);
  }
  // Runs an operation the way a text-driven caller would, by name and with string arguments, and
  // returns the error text, empty on success. Counter must already be registered, since the result
  // of Find is used unchecked; the constructor sees to that.
  std::string Call(const char* operation, std::vector<std::string> args) {
    const OperationInfo& info = registry_.Find("Counter")->operations.at(operation);
    return info.call(counter_, args);
  }

  ComponentRegistry registry_;
  Counter counter_;
};

TEST_F(OperationTest, AStatusOperationThatSucceedsReportsNothing) {
  EXPECT_EQ(Call("Put", {"2", "7"}), "");
  EXPECT_EQ(counter_.slots[2], 7);
  EXPECT_EQ(registry_.Find("Counter")->operations.at("Put").arity, 2u);
}

TEST_F(OperationTest, AStatusOperationsFailureIsTheCallsError) {
  EXPECT_EQ(Call("Put", {"3", "7"}), "Put: slot 3 is not 0 to 2");
  EXPECT_EQ(counter_.slots, std::vector<int32_t>(3, 0));
}

// An empty string means success to the caller, so passing the method's own empty message on would
// hide the failure. The call must put a text of its own in its place.
TEST_F(OperationTest, AFailureWithoutAReasonStillFailsTheCall) { EXPECT_EQ(Call("Refuse", {}), "Refuse failed"); }

struct BadArgumentsCase {
  const char* name;
  const char* operation;
  std::vector<std::string> args;
  const char* error;
};

// Takes the registry and counter from OperationTest and adds only the parameter, so each case
// starts from a fresh, zeroed counter.
class BadArguments : public OperationTest, public ::testing::WithParamInterface<BadArgumentsCase> {};

// Checked before the method runs, whatever it returns.
TEST_P(BadArguments, AreReportedAndNothingRuns) {
  EXPECT_EQ(Call(GetParam().operation, GetParam().args), GetParam().error);
  EXPECT_EQ(counter_.total, 0);
  EXPECT_EQ(counter_.slots, std::vector<int32_t>(3, 0));
}

// Arguments are numbered from 1 in the messages: in {"1", "x"} the first reads as a number and the
// second is reported as argument 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArguments,
    ::testing::Values(BadArgumentsCase{"VoidTooFew", "Add", {}, "Add takes 1 argument(s), got 0"},
                      BadArgumentsCase{"VoidUnreadable", "Add", {"two"}, "argument 1 of Add: cannot read \"two\""},
                      BadArgumentsCase{"StatusTooMany", "Put", {"1", "2", "3"}, "Put takes 2 argument(s), got 3"},
                      BadArgumentsCase{"StatusUnreadable", "Put", {"1", "x"}, "argument 2 of Put: cannot read \"x\""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace lagoon
