/*
 * Supplies simple control classes and a dialog procedure that tests steer with their own steps.
 * The procedures here log each message before handling it, so a test can check what arrived. A
 * test gives the shared script a start step through reset; later steps are stored by post, and a
 * message carrying their index brings them back through the dialog procedure. The classes must be
 * registered before a dialog that uses them is created.
 */
#include "dialog_fakes.h"

namespace {

LRESULT FakeButtonProc(HWND button, int message, WPARAM wParam, LPARAM lParam) {
  message_log().add(button, message, wParam, lParam);
  switch (message) {
    case MSG_QUERY_KEY_HANDLING: {
      LRESULT handling = GetWindowAdditionalData(button);
      if (!handling) handling = KEY_HANDLING_PUSH_BUTTON;
      // Style bit 0x1 adds the default-push flag, but only to a push button. Handling set through
      // the additional data can therefore switch it off.
      if ((handling & KEY_HANDLING_PUSH_BUTTON) && (GetWindowStyle(button) & 0x1))
        handling |= KEY_HANDLING_DEFAULT_PUSH;
      return handling;
    }
    case MSG_BTN_SET_CHECK: return SetWindowAdditionalData2(button, static_cast<LPARAM>(wParam));
    case MSG_BTN_GET_CHECK: return GetWindowAdditionalData2(button);
    default: return DefaultWindowProc(button, message, wParam, lParam);
  }
}

LRESULT FakeEditProc(HWND edit, int message, WPARAM wParam, LPARAM lParam) {
  message_log().add(edit, message, wParam, lParam);
  // Takes the new text itself, because the default leaves a control's caption unchanged.
  if (message == MSG_REPLACE_TEXT) return SetWindowCaption(edit, reinterpret_cast<const char*>(lParam)) ? 0 : -1;
  if (message == MSG_QUERY_KEY_HANDLING) return GetWindowAdditionalData(edit);
  return DefaultWindowProc(edit, message, wParam, lParam);
}

void register_class(const char* name, WNDPROC proc) {
  WindowClassInfo info{name, 0, 0, 0, 0, 0x00AA00, proc, 0};
  RegisterWindowClass(&info);
}

}  // namespace

void RegisterFakeDialogControls() {
  register_class("button", FakeButtonProc);
  register_class("static", LoggingProc);
  register_class("fakeedit", FakeEditProc);
  register_class("propsheet", LoggingProc);
}

void DialogScript::reset(Step at_start) {
  at_start_ = std::move(at_start);
  posted_.clear();
}

void DialogScript::post(HWND dialog, Step step) {
  posted_.push_back(std::move(step));
  PostMessage(dialog, kScriptStep, posted_.size() - 1, 0);
}

void DialogScript::run_start(HWND dialog) {
  if (at_start_) at_start_(dialog);
}

void DialogScript::run_posted(HWND dialog, WPARAM index) {
  // A message posted before a reset may still arrive with an index the emptied list no longer has.
  if (index >= posted_.size()) return;
  // The copy is needed because a push_back during the step may move the vector's elements.
  Step step = posted_[index];  // a step may post more
  step(dialog);
}

DialogScript& dialog_script() {
  static DialogScript script;
  return script;
}

LRESULT ScriptedDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  message_log().add(dialog, message, wParam, lParam);
  if (message == MSG_DIALOG_START) {
    dialog_script().run_start(dialog);
    return 1;
  }
  if (message == kScriptStep) {
    dialog_script().run_posted(dialog, wParam);
    return 0;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

DialogTemplate MakeDialogTemplate(const std::vector<ControlTemplate>& controls, DWORD style) {
  // The template only points at the controls, so the caller's vector must outlive it.
  return DialogTemplate{style,           0, 100, 80, 300, 200, "dialog", 0, 0, static_cast<int>(controls.size()),
                        controls.data(), 0};
}

std::vector<HWND> ChildrenOf(HWND window) {
  std::vector<HWND> found;
  // Starting from 0 asks for the first child; both 0 and HWND_INVALID end the walk.
  for (HWND c = GetNextChild(window, 0); c && c != HWND_INVALID; c = GetNextChild(window, c)) found.push_back(c);
  return found;
}
