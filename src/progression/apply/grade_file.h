#pragma once
// The grades file: the bought level of each grade type, read when a level or the tree screen
// starts and written when the player keeps what they bought.

#include <string_view>

#include "persistence/stored/grade_levels.h"

namespace GradeTree {

/// Reads the grades file ("upgrades.save" when saveName is empty). A missing file warns and
/// gives all levels 0; so does a damaged one or one of another kind, which is first moved
/// aside (nothing in it is lost) and reported. A short record is padded with zeros.
GradesData LoadGrades(std::string_view saveName);
/// Writes the grades file ("upgrades.save" when saveName is empty); false (logged, the old
/// file kept) when the write failed.
bool SaveGrades(const GradesData& grades, std::string_view saveName);

}  // namespace GradeTree
