// The new-code check: the reserved marks of the files, and the plain shape of a code.
#include "customers/customer_code.h"

#include "customers/customer_file.h"

namespace customers {

// The first test that fails decides the answer, so the order counts where several apply: "*@abcd"
// is refused for its lower case before the deleted mark is looked for. A blank inside the code, as
// in "A B", passes.
CodeRefusal CheckNewCustomerCode(std::string_view code) {
  // Trailing blanks go before the length is measured, so "ACME" typed with four blanks after it
  // counts as 4 characters, not 8. Past the blank check the code is not empty, which front() below
  // relies on.
  const size_t last = code.find_last_not_of(' ');
  if (last == std::string_view::npos) return CodeRefusal::kBlank;
  code = code.substr(0, last + 1);
  if (code.size() > static_cast<size_t>(kCustomerCodeWidth)) return CodeRefusal::kTooLong;
  if (code.front() == ' ') return CodeRefusal::kLeadingBlank;
  for (const char c : code) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u >= 127) return CodeRefusal::kNotPrintable;
    if (c >= 'a' && c <= 'z') return CodeRefusal::kLowerCase;
    if (c == '?') return CodeRefusal::kWildCard;
  }
  if (code.starts_with("*@")) return CodeRefusal::kDeletedMark;
  if (code.starts_with("><")) return CodeRefusal::kTypePriceMark;
  // The whole trimmed code is compared here, not its opening as above, so "SAMEX" passes.
  if (code == "SAME") return CodeRefusal::kSameMark;
  if (code == "END") return CodeRefusal::kEndWord;
  return CodeRefusal::kNone;
}

std::string CodeRefusalText(CodeRefusal refusal) {
  switch (refusal) {
    case CodeRefusal::kNone:
      return "";
    case CodeRefusal::kBlank:
      return "A customer code cannot be blank.";
    case CodeRefusal::kLeadingBlank:
      return "A customer code cannot start with a blank.";
    case CodeRefusal::kDeletedMark:
      return "A customer code cannot start with \"*@\".";
    case CodeRefusal::kTypePriceMark:
      return "A customer code cannot start with \"><\".";
    case CodeRefusal::kSameMark:
      return "\"SAME\" cannot be a customer code.";
    case CodeRefusal::kEndWord:
      return "\"END\" cannot be a customer code.";
    case CodeRefusal::kWildCard:
      return "A customer code cannot hold \"?\".";
    case CodeRefusal::kLowerCase:
      return "A customer code must be in upper case.";
    case CodeRefusal::kNotPrintable:
      return "A customer code can hold only printable characters.";
    // The 6 is written out in the text while the check uses kCustomerCodeWidth; a new width has to
    // change both.
    case CodeRefusal::kTooLong:
      return "A customer code has at most 6 characters.";
  }
  return "";
}

}  // namespace customers
