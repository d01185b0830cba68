// The largest page the programs read or make.
#pragma once

namespace doc {

// 200 inches (5080 mm), the largest page side PDF readers accept and the largest sheet the
// programs make. A page box beyond it is refused wherever one is read, so every figure made
// from a box fits an int.
inline constexpr double kMaxPageSidePt = 14400;
inline constexpr int kMaxPageSideMm = 5080;

}  // namespace doc
