// The registrars of the built-in control classes, in the order start-up
// registers them. Tests put fakes in.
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

// The registrars themselves, one per class (or pair of classes).
int RegisterStaticClass();
void BuildCheckMarkBitmap();
int RegisterButtonClass();
int RegisterEditClass();
int RegisterSleditClass();
int RegisterProgressbarClass();
int RegisterListboxClass();
int RegisterToolbarClass();
int RegisterNewtoolbarClass();
int RegisterMenubuttonClass();
int RegisterTrackbarClass();
int RegisterSegrateClass();
int RegisterComboboxClass();
int RegisterIpeditClass();
int RegisterCombineClass();
int RegisterPropsheetClass();
int RegisterScrollviewClass();
int RegisterContainerClasses();
int RegisterSpintimeClass();
int RegisterMonthcalendarClass();
int RegisterListViewClass();
