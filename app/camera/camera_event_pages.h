// The camera pages that set up an event source per camera and what it
// triggers: VCA detection, video diagnosis and video loss. Each keeps a
// working record of the shown camera and a pending copy per edited camera
// that Apply hands on together. GUI thread of the camera menu.
#pragma once
#include <cstdint>

#include "core/device/camera_records.h"
#include "lumgui.h"

// Controls of the VCA and video loss pages.
constexpr int EVENTPAGE_CAMERA_ID = 19440;
constexpr int EVENTPAGE_ENABLE_ID = 19441;
constexpr int EVENTPAGE_HANDLE_ID = 19442;
// Controls of the video diagnosis page.
constexpr int DIAGNOSIS_CAMERA_ID = 19456;
constexpr int DIAGNOSIS_ENABLE_ID = 19457;
constexpr int DIAGNOSIS_HANDLE_ID = 19458;
constexpr int DIAGNOSIS_MODE_TITLE_ID = 19459;
constexpr int DIAGNOSIS_SENS_TITLE_ID = 19460;
constexpr int DIAGNOSIS_BLUR_ID = 19461;  // check; bar + 1, spin + 2
constexpr int DIAGNOSIS_LUMA_ID = 19464;
constexpr int DIAGNOSIS_CHROMA_ID = 19467;
constexpr int DIAGNOSIS_DEFAULT_ID = 4099;

// Diagnosis kind bits.
constexpr uint32_t DIAGNOSIS_BLUR = 1;
constexpr uint32_t DIAGNOSIS_LUMA = 2;
constexpr uint32_t DIAGNOSIS_CHROMA = 4;

struct vca_config {
  arming_segment schedule[7][8];
  alarm_linkage linkage;
  uint8_t record_channels[8];  // channel_mask, little-endian
  uint8_t enable;
};

struct diagnosis_config {
  uint32_t kinds;
  uint8_t enable;
  uint8_t blur_sensitivity, luma_sensitivity, chroma_sensitivity;
  arming_segment schedule[7][8];
  arming_day holiday;
  alarm_linkage linkage;
};

struct diagnosis_capability {
  uint32_t kinds;
  uint8_t minimum, maximum;
  uint8_t blur_default, luma_default, chroma_default;
};

template <class Record>
struct camera_event_pending {
  int32_t changed;
  Record record;
  arming_day holiday;  // unused on the diagnosis page
};

// The shown camera (-1: none), its working record, the holiday day the
// linkage dialog edits beside it, and the pending copies of cameras 1..18.
extern int32_t vcadetectionset_camera;
extern vca_config vcadetectionset_working;
extern arming_day vcadetectionset_holiday;
extern camera_event_pending<vca_config> vcadetectionset_pending[CAMERA_SLOTS];

extern int32_t videodiagnosisset_camera;
extern diagnosis_config videodiagnosisset_working;
extern diagnosis_capability videodiagnosisset_capability;
extern camera_event_pending<diagnosis_config> videodiagnosisset_pending[CAMERA_SLOTS];

extern int32_t videolossset_camera;
extern camera_settings videolossset_working;
extern arming_day videolossset_holiday;
extern camera_event_pending<camera_settings> videolossset_pending[CAMERA_SLOTS];

// The page windows in the camera menu's content rectangle; HWND_INVALID
// when the window could not be made.
HWND open_vcadetectionset(HWND menu);
HWND open_videodiagnosisset(HWND menu);
HWND open_videolossset(HWND menu);
LRESULT vcadetectionset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT videodiagnosisset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT videolossset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT vcadetectionset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT videodiagnosisset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT videolossset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);

// What this device offers for diagnosis: no kind, sensitivities 0..100, defaults 0.
diagnosis_capability get_diagnosis_capability(int camera);
