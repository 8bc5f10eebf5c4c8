// The registrars of the built-in control classes, in the order start-up
// registers them. Each entry stays null until its control class is built;
// tests put fakes in.
#pragma once

// Registers its class (and fetches or builds what the class draws with);
// non-zero on success.
using ControlRegistrar = int (*)();

struct BuiltinControlRegistrars {
  ControlRegistrar RegisterStaticClass;
  void (*BuildCheckMarkBitmap)();  // before "button"; its result is not checked
  ControlRegistrar RegisterButtonClass;
  ControlRegistrar RegisterEditClass;
  ControlRegistrar RegisterSleditClass;
  ControlRegistrar RegisterProgressbarClass;
  ControlRegistrar RegisterListboxClass;
  ControlRegistrar RegisterToolbarClass;
  ControlRegistrar RegisterNewtoolbarClass;
  ControlRegistrar RegisterMenubuttonClass;
  ControlRegistrar RegisterTrackbarClass;
  ControlRegistrar RegisterSegrateClass;
  ControlRegistrar RegisterComboboxClass;
  ControlRegistrar RegisterIpeditClass;
  ControlRegistrar RegisterCombineClass;
  ControlRegistrar RegisterPropsheetClass;
  ControlRegistrar RegisterScrollviewClass;
  ControlRegistrar RegisterContainerClasses;  // "container" and "scrollwnd"
  ControlRegistrar RegisterSpintimeClass;
  ControlRegistrar RegisterMonthcalendarClass;
  ControlRegistrar RegisterListViewClass;
};

extern BuiltinControlRegistrars builtin_control_registrars;
