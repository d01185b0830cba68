// Which options can take effect with which others: the rules as one function of plain values
// (the handlers that read the widgets, apply it and refresh are in rule_handlers.cpp).
#include <limits>
#include <ostream>

#include "cifron/composition/composition.hpp"
#include "cifron/options/rules.hpp"
#include "cifron/program_values.hpp"
#include "toolkit/text/pytext.hpp"

namespace cifron::options {

namespace {

constexpr const char* kYes = "да";
constexpr const char* kNo = "нет";

enum class Copies { unreadable, none, one, several };

// n = nX × nY as the count rule sorts it; a product too large to hold is still several.
Copies copies_per_sheet(const std::string& countX, const std::string& countY) {
  const auto x = text::parse_int(countX);
  const auto y = text::parse_int(countY);
  if (!x || !y) return Copies::unreadable;
  long long n = 0;
  if (__builtin_mul_overflow(*x, *y, &n)) return (*x > 0) == (*y > 0) ? Copies::several : Copies::none;
  if (n == 1) return Copies::one;
  return n > 1 ? Copies::several : Copies::none;
}

long long count_or_zero(const std::string& text) { return text::parse_int(text).value_or(0); }

void lock_group(RuleOutcome& out) {
  out.group_vopros = kNo;
  out.group_normal = false;
}

void lock_crop(RuleOutcome& out) {
  out.crop_vopros = kNo;
  out.crop_normal = false;
}

// The count rule, run when the pointer leaves a count entry and after a count moved.
void count_rule(const RuleInputs& in, RuleOutcome& out) {
  const Copies copies = copies_per_sheet(in.countX, in.countY);
  if (copies == Copies::unreadable) {
    out.stop = true;
    return;
  }
  if (copies == Copies::several && in.template_chosen) {
    // Over several copies the marks are offered only after grouping is switched on.
    out.group_normal = true;
    lock_crop(out);
  } else if (copies == Copies::one && in.template_chosen) {
    out.crop_normal = true;
    lock_group(out);
  } else {
    lock_group(out);
    lock_crop(out);
  }
}

}  // namespace

RuleOutcome option_rules(const RuleInputs& in) {
  RuleOutcome out;
  const bool whole_sheet = in.mode_preview == kModeWholeSheet;
  switch (in.trigger) {
    case RuleTrigger::duplicat_switched:
      if (in.duplicat_vopros == kYes) {
        out.counts_normal = true;
        out.type_numeration_normal = true;
      } else {
        out.countX = "1";
        out.countY = "1";
        out.counts_normal = false;
        out.type_numeration_normal = false;
        if (in.template_chosen) {
          out.crop_normal = true;
        } else {
          lock_crop(out);
        }
        lock_group(out);
      }
      out.refresh = true;
      break;
    case RuleTrigger::counts_left:
    case RuleTrigger::count_moved:
      count_rule(in, out);
      break;
    case RuleTrigger::counts_loaded:
      count_rule(in, out);
      // Grouped copies keep the marks the document asked for, as switching grouping on offers them.
      if (!out.stop && copies_per_sheet(in.countX, in.countY) == Copies::several && in.template_chosen &&
          in.group_vopros == kYes) {
        out.crop_vopros.reset();
        out.crop_normal = true;
      }
      break;
    case RuleTrigger::group_switched:
      if (in.group_vopros == kYes && in.template_chosen) {
        out.crop_normal = true;
      } else {
        lock_crop(out);
      }
      out.refresh = whole_sheet;
      break;
    case RuleTrigger::crop_switched:
      out.refresh = whole_sheet;
      break;
    case RuleTrigger::type_numeration_switched:
      out.refresh = true;
      break;
    case RuleTrigger::number_copy_switched:
      if (in.number_copy_vopros == kYes) {
        out.number_copy_normal = true;
      } else {
        out.number_copy = "1";
        out.number_copy_normal = false;
      }
      break;
    case RuleTrigger::seriya_switched:
      out.seriya_normal = in.seriya_vopros == kYes;
      out.refresh = true;
      break;
    case RuleTrigger::template_chosen:
      // The marks frame the grouped block: over several copies in cells they would fall in the
      // wrong places, so a new template offers them only with one copy or grouped copies.
      if (composition::crop_marks_available(true, in.duplicat_vopros, count_or_zero(in.countX),
                                            count_or_zero(in.countY), in.group_vopros)) {
        out.crop_normal = true;
      } else {
        lock_crop(out);
      }
      break;
    case RuleTrigger::template_removed:
      lock_group(out);
      lock_crop(out);
      break;
  }
  return out;
}

}  // namespace cifron::options
