#pragma once
// The start-up loading of the package's lists, run by the main form's load: the five sort-field
// lists, the active templates, and QBInit's customers, templates, items and sales tax codes, each
// step announced on the splash form's progress line.
#include <string>

namespace startup {

// The splash form's progress line shows the text at once; a failure of either is passed over.
void SplashText(const std::string& text);

// Each of the five sort-field lists: "", the fixed criteria, then the item custom fields' names.
void LoadSortFieldCombos();

// The active templates' names and types from a fresh template query; the splash text, when
// given, shows between the reset and the query.
void ListActiveTemplates(const std::string& splash_text = "");

// Loads the internal settings form, unshown, unless a use has loaded it; returns false always.
bool LoadOtherForms();

// Customers (unless bypassed), templates, items (unless bypassed or taken from Items.iif) and
// sales tax codes. True when it ran to its end; a failure takes the fatal exit.
bool QBInit();

}  // namespace startup
