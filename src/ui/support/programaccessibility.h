#pragma once

// How the program's own widgets present themselves to screen readers: the
// shelf's tiles and sidebar as lists of named items, and the shelf, the
// settings and the help card as windows (a plain widget would be a "filler").
namespace ProgramAccessibility {

// Once, by the application as it starts (and by tests of these widgets);
// later calls do nothing.
void install();

} // namespace ProgramAccessibility
