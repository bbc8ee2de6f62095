#include "cli/web_service.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

std::shared_ptr<const platform::http::Response> body(std::size_t bytes) {
  return std::make_shared<const platform::http::Response>(
      platform::http::Response{200, "text/plain", std::string(bytes, 'x'), {}});
}

TEST(ResponseCache, GivesUpTheLeastRecentlyUsedBeyondItsEntriesOrBytes) {
  ResponseCache byCount(2, 1000);
  byCount.keep("a", body(1));
  byCount.keep("b", body(1));
  ASSERT_NE(byCount.find("a"), nullptr);  // now the most recent
  byCount.keep("c", body(1));
  EXPECT_NE(byCount.find("a"), nullptr);
  EXPECT_EQ(byCount.find("b"), nullptr);
  EXPECT_NE(byCount.find("c"), nullptr);

  ResponseCache byBytes(10, 100);
  byBytes.keep("a", body(60));
  byBytes.keep("b", body(30));
  byBytes.keep("b", body(30));  // the same key again counts once
  EXPECT_NE(byBytes.find("a"), nullptr);
  byBytes.keep("c", body(30));  // 60 + 30 + 30 > 100: b, the least recent, goes
  EXPECT_NE(byBytes.find("a"), nullptr);
  EXPECT_EQ(byBytes.find("b"), nullptr);
  EXPECT_NE(byBytes.find("c"), nullptr);
  byBytes.keep("huge", body(101));  // more than the whole budget is not kept
  EXPECT_EQ(byBytes.find("huge"), nullptr);
  EXPECT_NE(byBytes.find("a"), nullptr);
}

}  // namespace
}  // namespace cli
