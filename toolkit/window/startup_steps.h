// The start-up and shut-down steps that InitGUI and TerminateGUI run through
// replaceable entries, so that tests can put fakes in to reach every path. A
// null entry that has a failure code fails with that code, one without is
// skipped.
#pragma once

// Answers true on success.
using StartupStep = bool (*)();
using StartupAction = void (*)();

struct StartupSteps {
  // Start-up, in InitGUI's order.
  StartupAction InitLanguageSupport;
  StartupStep InitFixStrHeap;
  StartupStep InitGraphics;
  StartupAction InstallDefaultProcs;
  StartupStep LoadSystemEtc;
  StartupAction LoadMouseSpeed;
  StartupStep InitFontSystem;
  StartupStep InitDCSystem;
  StartupStep LoadWindowElementColors;
  StartupStep LoadExtraColors;
  StartupStep LoadImeConfig;
  StartupStep LoadLayout;
  StartupAction LoadStockBitmaps;
  StartupStep InitEventSystem;
  StartupAction CreateCursorLock;  // null in the real table: CursorLock is static
  StartupStep InitCursorSystem;
  StartupStep InitMenuHeaps;
  StartupStep RegisterBuiltinControls;
  StartupStep InitAcceleratorHeaps;
  StartupStep StartSystemThreads;
  StartupStep InitDesktopManager;  // the first step of StartSystemThreads
  StartupAction BuildCharWidthCache;
  StartupStep SetupRefreshQueue;
  StartupAction SetDefaultKeyboardLayout;
  StartupAction ShowStartCursor;
  StartupAction UnloadSystemEtc;
  StartupStep ReloadCaptionsWhenPending;
  StartupStep LoadLanguageNames;

  // Clean-up of a failed start and shut-down, in TerminateGUI's order.
  StartupAction TerminateFontSystem;
  StartupAction TerminateDCSystem;
  StartupAction TerminateCursorSystem;
  StartupAction TerminateInputEngine;
  StartupAction QuitVideoDevice;
  StartupAction FreeLayout;
  StartupAction UnloadSystemBitmapsAndIcons;
  StartupAction TerminateDesktopManager;
  StartupAction TerminateAcceleratorHeaps;
  StartupAction TermControlClasses;
  StartupAction TermMenuHeaps;
  StartupAction TerminateFixStrHeap;
};

// The steps InitGUI and TerminateGUI run; tests may replace entries.
extern StartupSteps startup_steps;
// The real steps.
StartupSteps real_startup_steps();

// True between the creation and the destruction of the start-up locks.
bool startup_locks_created();
