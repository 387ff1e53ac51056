#pragma once
// Display names of the condition types and their arguments.
#include <string>

constexpr int kCondTypeCount = 36;   // types 1 to 36
constexpr int kCondNameRows = 37;
constexpr int kCondNameColumns = 146;

// Row t, column a names argument a of type t; the title of type t sits in column 145 of row t - 1.
extern std::wstring ConditionAttribNames[kCondNameRows][kCondNameColumns];
// Row t holds type t: column 0 its title, column a + 1 the name of argument a. Row 0 is empty.
extern std::wstring g_CondAttribNames[kCondNameRows][kCondNameColumns];

// Checked readers over the same vocabulary: empty text for anything outside the tables.
const std::wstring& GetCondTypeTitle(int type);
const std::wstring& GetCondArgName(int type, int argument);
