// The number text, the count of a run raised to whole sheets, and the number of each cell.
#include <stdexcept>
#include <string>

#include "cifron/composition/composition.hpp"

namespace cifron::composition {

NumberOrder order_of(std::string_view type_numeration_vopros) {
  return type_numeration_vopros == "да" ? NumberOrder::stack : NumberOrder::running;
}

std::string number_text(long long n, long long digits) {
  std::string text = std::to_string(n);
  if (digits > static_cast<long long>(text.size())) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

namespace {

[[noreturn]] void too_large() { throw std::overflow_error("диапазон номеров слишком велик"); }

long long add(long long a, long long b) {
  long long sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) too_large();
  return sum;
}
long long subtract(long long a, long long b) {
  long long difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) too_large();
  return difference;
}
long long multiply(long long a, long long b) {
  long long product = 0;
  if (__builtin_mul_overflow(a, b, &product)) too_large();
  return product;
}

}  // namespace

CountStep count_step(long long first, long long end, long long nX, long long nY) {
  if (nX < 1 || nY < 1) throw std::invalid_argument("на листе нет ни одной ячейки");
  if (end < first) throw std::invalid_argument("конечный номер меньше начального");
  const long long per_sheet = multiply(nX, nY);
  long long total = add(subtract(end, first), 1);
  CountStep step;
  step.raised = total % per_sheet != 0;
  if (step.raised) total = multiply(total / per_sheet + 1, per_sheet);
  // first + total − 1 may overflow even when total fits, so it is checked on its own.
  step.end_number = step.raised ? add(first, total - 1) : end;
  step.number_group = total / per_sheet;
  return step;
}

long long cell_number(NumberOrder order, long long first, long long G, long long P, long long d, long long p) {
  if (d < 0 || d >= G || p < 0 || p >= P) throw std::invalid_argument("ячейка вне листа");
  // Within the counted range every cell's number lies between first and the raised last
  // number, which the count step has found to fit.
  return order == NumberOrder::stack ? first + d + p * G : first + d * P + p;
}

}  // namespace cifron::composition
