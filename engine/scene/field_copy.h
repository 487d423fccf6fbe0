// Copying a component's settings onto another of the same type, through its field list:
// the plain values only (numbers, flags, strings, vectors and string lists). References and
// event bindings stay as they are, since they point into the copy's own hierarchy.
#pragma once

namespace lagoon {

class Component;

// Both must be of the same type; a mismatch copies nothing.
// `from` is only read (its field list takes a component it could write to).
void CopySettingValues(Component& from, Component& to);

}  // namespace lagoon
