// Retired loop bodies: kept while the position is inside them, and never
// piling up over the repetitions of a long-running loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/words/control_stack.hpp"

using namespace sora;

namespace {

TRunControl LoopRecord(const std::string& text) {
  TRunControl record;
  record.Kind = kCountedLoop;
  record.CopyBody(text);
  return record;
}

// One repetition as the run loop makes it: the record is popped, pushed
// again, and the position goes back to the start of its body.
void Repeat(TRunControlStack& stack, const char* position) {
  TRunControl record;
  ASSERT_TRUE(stack.Pop(record));
  stack.Push(record);
  stack.ReleaseRetired(position);
}

}  // namespace

TEST(RunControlStack, RepeatedLoopKeepsOneRetiredBody) {
  TRunControlStack stack;
  stack.Push(LoopRecord("S=S+1"));
  for (int i = 0; i < 1000; ++i) Repeat(stack, stack.Top()->BodyStart());
  EXPECT_LE(stack.RetiredCount(), 1u);
}

TEST(RunControlStack, NestedLoopCopiesAreFreedOverTime) {
  TRunControlStack stack;
  stack.Push(LoopRecord("outer body"));
  std::weak_ptr<TBodyText> first_inner;
  for (int outer = 0; outer < 200; ++outer) {
    const char* outer_position = stack.Top()->BodyStart();
    stack.Push(LoopRecord("inner body"));  // a fresh copy each time the inner loop starts
    if (outer == 0) first_inner = stack.Top()->Body;
    for (int inner = 0; inner < 3; ++inner) Repeat(stack, stack.Top()->BodyStart());
    TRunControl finished;
    ASSERT_TRUE(stack.Pop(finished));
    finished = TRunControl();
    Repeat(stack, outer_position);
  }
  EXPECT_LE(stack.RetiredCount(), 17u);
  EXPECT_TRUE(first_inner.expired());
}

TEST(RunControlStack, BodyLeftByAJumpLivesUntilThePositionLeavesIt) {
  TRunControlStack stack;
  stack.Push(LoopRecord("abc"));
  std::weak_ptr<TBodyText> body = stack.Top()->Body;
  const char* inside = stack.Top()->BodyStart() + 1;
  TRunControl popped;
  ASSERT_TRUE(stack.Pop(popped));  // 抜ける: the record is gone, the position is not
  popped = TRunControl();
  stack.ReleaseRetired(inside);
  ASSERT_FALSE(body.expired());
  EXPECT_EQ(*inside, 'b');
  const std::string elsewhere = "next";
  stack.ReleaseRetired(elsewhere.c_str());
  EXPECT_TRUE(body.expired());
}

// A nested loop shares the copy of its outer loop's body: popping it
// retires nothing while the outer record holds the copy, and the copy is
// retired with the outer record, living on while the position is inside.
TEST(RunControlStack, ABodyStillHeldOnTheStackIsRetiredWithItsLastRecord) {
  TRunControlStack stack;
  stack.Push(LoopRecord("a(bc)d"));
  const char* text = stack.Top()->BodyStart();
  std::weak_ptr<TBodyText> body = stack.Top()->Body;
  TRunControl inner;
  inner.Kind = kCountedLoop;
  inner.ShareBody(stack.Top()->Body, text + 2, text + 4);
  stack.Push(std::move(inner));
  TRunControl popped;
  ASSERT_TRUE(stack.Pop(popped));
  popped = TRunControl();
  EXPECT_EQ(stack.RetiredCount(), 0u);
  ASSERT_TRUE(stack.Pop(popped));  // 抜ける out of both
  popped = TRunControl();
  stack.ReleaseRetired(text + 3);
  ASSERT_FALSE(body.expired());
  EXPECT_EQ(text[3], 'c');
  const std::string elsewhere = "next";
  stack.ReleaseRetired(elsewhere.c_str());
  EXPECT_TRUE(body.expired());
}

// A nested body is ended in place while any record of it lives; two records
// ending at one place (a body and the line block that closes with it) keep
// the NUL until both are gone.
TEST(RunControlStack, NestedBodyEndsInPlaceWhileItsRecordsLive) {
  TRunControl outer = LoopRecord("a(bc)d");
  const char* text = outer.BodyStart();
  TRunControl inner;
  inner.ShareBody(outer.Body, text + 2, text + 4);
  TRunControl same_end;
  same_end.ShareBody(outer.Body, text + 3, text + 4);
  inner.MarkBodyEnd();
  same_end.MarkBodyEnd();
  EXPECT_STREQ(inner.BodyStart(), "bc");
  EXPECT_TRUE(outer.Body->MarkedIn(text + 1, text + 5));
  EXPECT_FALSE(outer.Body->MarkedIn(text + 5, text + 6));
  TRunControl copy = inner;  // a copy shares the mark
  inner = TRunControl();
  same_end = TRunControl();
  EXPECT_STREQ(outer.BodyStart(), "a(bc");
  copy = TRunControl();
  EXPECT_STREQ(outer.BodyStart(), "a(bc)d");
  EXPECT_FALSE(outer.Body->MarkedIn(text, text + 6));
  outer.MarkBodyEnd();  // a body that ends its copy needs no mark
  EXPECT_STREQ(outer.BodyStart(), "a(bc)d");
}
