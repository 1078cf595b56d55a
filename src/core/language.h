#pragma once
#include <cstdint>

/// The player's language; every two-language array is indexed by it.
enum class Language : std::int32_t { Rus = 0, Eng = 1 };

/// How many languages every two-language text carries.
inline constexpr int kLanguageCount = 2;
