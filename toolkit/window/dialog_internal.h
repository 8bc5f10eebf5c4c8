// What the dialog units share: the child tests of key navigation and the
// create information that carries a modal dialog's template to its
// procedure.
#pragma once
#include "lumgui/dialog.h"

// A dialog's create information, with its template right behind it.
struct DialogCreateInfo {
  MainWindowCreateInfo info;
  const DialogTemplate* dialog;
};

// The template of the modal dialog whose creation is under way on this
// thread, when info is that dialog's create information; else null, so a
// window made any other way is never read past its own record.
const DialogTemplate* PendingDialogTemplate(LPARAM info);

// The answer to MSG_QUERY_KEY_HANDLING; 0 for a window that is not there.
DWORD DialogKeyHandling(HWND control);
// STYLE_VISIBLE set and STYLE_DISABLED clear.
bool IsShownAndEnabled(HWND control);

// A control greyed while it holds its parent's focus hands the focus on: a
// push button to the next enabled push button beside it, any other control
// to the next tab stop.
void MoveFocusOffDisabled(HWND control);

// The stop Tab (Shift+Tab when previous) reaches from `from` among the
// host's children: the next tab stop, or without tab stops the next item
// the arrows walk; `from` itself when there is no other.
HWND NextTabStop(HWND host, HWND from, bool previous);
// The host's first (last when `last`) stop by the same rule; 0 for none.
HWND EndTabStop(HWND host, bool last);
// Focuses `stop`, a property sheet's shown page entered at its first
// (last when from_behind) stop, or a plain edit with its focus mark.
void FocusTabStop(HWND stop, bool from_behind);

// Creates the template's controls in order in the dialog. A null class
// name ends the list when stop_at_null_class is set. On a failure the
// controls made so far are destroyed and false is returned.
bool CreateTemplateControls(HWND dialog, const DialogTemplate& dialog_template, bool stop_at_null_class);
