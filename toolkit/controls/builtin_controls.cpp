// Start-up's registration of the built-in control classes.
#include "controls/builtin_controls.h"

#include "lumgui/controls.h"

// Registers the toolkit's control classes at start-up by walking a fixed order over a table of
// function pointers, and stops at the first that fails. The table can be changed before the call,
// which is how fakes get in. Its initializers are positional, so they must follow the member order
// of BuiltinControlRegistrars; two swapped entries of the same type would still compile.
BuiltinControlRegistrars builtin_control_registrars{
    RegisterStaticClass,     BuildCheckMarkBitmap,     RegisterButtonClass,   RegisterEditClass,
    RegisterSleditClass,     RegisterProgressbarClass, RegisterListboxClass,  RegisterToolbarClass,
    RegisterNewtoolbarClass, RegisterMenubuttonClass,  RegisterTrackbarClass, RegisterSegrateClass,
    RegisterComboboxClass,   RegisterIpeditClass,      RegisterCombineClass,  RegisterPropsheetClass,
    RegisterScrollviewClass, RegisterContainerClasses, RegisterSpintimeClass, RegisterMonthcalendarClass,
    RegisterListViewClass,
};

namespace {

using Slot = ControlRegistrar BuiltinControlRegistrars::*;

// Member pointers, not functions, so each call reads the table as it is at that moment.
// BuildCheckMarkBitmap has another type and cannot stand in this list; the loop below runs it.
constexpr Slot kOrder[] = {
    &BuiltinControlRegistrars::RegisterStaticClass,        &BuiltinControlRegistrars::RegisterButtonClass,
    &BuiltinControlRegistrars::RegisterEditClass,          &BuiltinControlRegistrars::RegisterSleditClass,
    &BuiltinControlRegistrars::RegisterProgressbarClass,   &BuiltinControlRegistrars::RegisterListboxClass,
    &BuiltinControlRegistrars::RegisterToolbarClass,       &BuiltinControlRegistrars::RegisterNewtoolbarClass,
    &BuiltinControlRegistrars::RegisterMenubuttonClass,    &BuiltinControlRegistrars::RegisterTrackbarClass,
    &BuiltinControlRegistrars::RegisterSegrateClass,       &BuiltinControlRegistrars::RegisterComboboxClass,
    &BuiltinControlRegistrars::RegisterIpeditClass,        &BuiltinControlRegistrars::RegisterCombineClass,
    &BuiltinControlRegistrars::RegisterPropsheetClass,     &BuiltinControlRegistrars::RegisterScrollviewClass,
    &BuiltinControlRegistrars::RegisterContainerClasses,   &BuiltinControlRegistrars::RegisterSpintimeClass,
    &BuiltinControlRegistrars::RegisterMonthcalendarClass, &BuiltinControlRegistrars::RegisterListViewClass,
};

}  // namespace

// Returns the last registrar's own result on success, which is non-zero but need not be 1.
int RegisterBuiltinControls() {
  const BuiltinControlRegistrars& r = builtin_control_registrars;
  int result = 0;
  for (Slot slot : kOrder) {
    // The check mark is built just before the button class is registered. A null builder is
    // skipped, while a null registrar ends the whole registration.
    if (slot == &BuiltinControlRegistrars::RegisterButtonClass && r.BuildCheckMarkBitmap) r.BuildCheckMarkBitmap();
    ControlRegistrar registrar = r.*slot;
    // A registrar left out of the table (only tests do) leaves the toolkit
    // without its controls rather than with a partial set.
    if (!registrar) return 0;
    result = registrar();
    if (result == 0) return 0;
  }
  return result;
}
