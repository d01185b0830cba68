// The texts of a print's progress; the session that shows them is in toolkit/ui/print_session.cpp.
#include "toolkit/base/print_progress.hpp"

#include <string>

namespace toolkit {

std::string group_thousands(long long value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(value);
  if (negative) digits.erase(0, 1);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return negative ? "-" + grouped : grouped;
}

std::string page_progress_text(long long done, long long total) {
  return "Страница " + group_thousands(done) + " из " + group_thousands(total);
}

std::string writing_progress_text(long long total) {
  if (total <= 0) return kWritingFileText;
  return page_progress_text(total, total) + "\n" + kWritingFileText;
}

}  // namespace toolkit
