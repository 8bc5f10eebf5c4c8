// Registrars of control classes not built yet: each refuses, so start-up
// stops at the control registration step until its class exists.
#include "controls/builtin_controls.h"

// static and button

int RegisterStaticClass() { return 0; }

void BuildCheckMarkBitmap() {}

int RegisterButtonClass() { return 0; }

// progress bar, segment rate, property sheet

int RegisterProgressbarClass() { return 0; }

int RegisterSegrateClass() { return 0; }

int RegisterPropsheetClass() { return 0; }

// classes of later work

int RegisterEditClass() { return 0; }
int RegisterSleditClass() { return 0; }
int RegisterListboxClass() { return 0; }
int RegisterToolbarClass() { return 0; }
int RegisterNewtoolbarClass() { return 0; }
int RegisterMenubuttonClass() { return 0; }
int RegisterComboboxClass() { return 0; }
int RegisterIpeditClass() { return 0; }
int RegisterCombineClass() { return 0; }
int RegisterScrollviewClass() { return 0; }
int RegisterContainerClasses() { return 0; }
int RegisterSpintimeClass() { return 0; }
int RegisterMonthcalendarClass() { return 0; }
int RegisterListViewClass() { return 0; }
