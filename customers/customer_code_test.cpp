/*
 * Runs a table of codes through the new-code check, compares each answer with the refusal
 * expected, and ties the message text to it. Several codes stand both padded and unpadded, and
 * near misses such as "SAMEX " and "ENDS" must pass, so that a whole-word mark is not widened into
 * a prefix.
 */
#include "customers/customer_code.h"

#include <gtest/gtest.h>

namespace customers {
namespace {

TEST(CustomerCode, RefusesTheMarksOfTheFilesAndMisshapenCodes) {
  const struct {
    const char* code;
    CodeRefusal refusal;
  } cases[] = {
      {"ACME  ", CodeRefusal::kNone},
      {"ACME", CodeRefusal::kNone},
      {"A-1/2", CodeRefusal::kNone},
      {"SAMEX ", CodeRefusal::kNone},
      {"ENDS", CodeRefusal::kNone},
      {"TYPE05", CodeRefusal::kNone},  // only a key under "><><><"
      {"*@*@*@", CodeRefusal::kDeletedMark},
      {"*@", CodeRefusal::kDeletedMark},
      {"*@*   ", CodeRefusal::kDeletedMark},
      {"><><><", CodeRefusal::kTypePriceMark},
      {"><", CodeRefusal::kTypePriceMark},
      {"SAME  ", CodeRefusal::kSameMark},
      {"SAME", CodeRefusal::kSameMark},
      {"END   ", CodeRefusal::kEndWord},
      {"AB?D  ", CodeRefusal::kWildCard},
      {"??????", CodeRefusal::kWildCard},
      {"      ", CodeRefusal::kBlank},
      {"", CodeRefusal::kBlank},
      {" ACME ", CodeRefusal::kLeadingBlank},
      {"acme  ", CodeRefusal::kLowerCase},
      {"AC\x1b"
       "ME",
       CodeRefusal::kNotPrintable},
      {"AC\xff", CodeRefusal::kNotPrintable},
      {"ACMETOOLS", CodeRefusal::kTooLong},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckNewCustomerCode(c.code), c.refusal) << '"' << c.code << '"';
    // The text must be empty exactly when the code is accepted; a refusal left without a message
    // fails here once a row covers it.
    EXPECT_EQ(CodeRefusalText(c.refusal).empty(), c.refusal == CodeRefusal::kNone);
  }
}

}  // namespace
}  // namespace customers
