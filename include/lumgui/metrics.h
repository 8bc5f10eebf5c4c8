// Window metrics and colour tables, read once during start-up from the main
// configuration file ([mainwinmetrics], [windowelementcolors], [extracolors])
// and indexed directly by every drawing routine.
#pragma once
#include <cstdint>

// The key lists, in table order: an entry's index is its key's position.
#define LUMGUI_MAINWINMETRICS_KEYS(X)                                                                                  \
  X(minwidth)                                                                                                          \
  X(minheight) X(border) X(thickframe) X(thinframe) X(captiony) X(iconx) X(icony) X(menubary) X(menubaroffx)           \
      X(menubaroffy) X(menuitemy) X(intermenuitemx) X(intermenuitemy) X(menuitemoffx) X(menutopmargin)                 \
          X(menubottommargin) X(menuleftmargin) X(menurightmargin) X(menuitemminx) X(menuseparatory) X(menuseparatorx) \
              X(sb_height) X(sb_width) X(sb_interx) X(cxvscroll) X(cyvscroll) X(cxhscroll) X(cyhscroll) X(minbarlen)   \
                  X(defbarlen)

#define LUMGUI_WINDOWELEMENTCOLORS_KEYS(X)                                                                             \
  X(fc_caption_normal)                                                                                                 \
  X(fc_caption_hilite) X(fc_caption_disabled) X(fc_caption_selected) X(fc_control_normal) X(fc_control_hilite) X(      \
      fc_control_disabled) X(fc_control_selected) X(fc_menuitem_normal) X(fc_menuitem_hilite) X(fc_menuitem_disabled)  \
      X(fc_menuitem_selected) X(fc_prop_normal) X(fc_prop_hilite) X(fc_prop_disabled) X(fc_prop_selected) X(           \
          bkc_win_normal) X(bkc_tip_normal) X(bkc_dlg_normal) X(bkc_caption_normal) X(bkc_caption_hilite)              \
          X(bkc_caption_disabled) X(bkc_caption_selected) X(bkc_control_normal) X(bkc_control_hilite) X(               \
              bkc_control_disabled) X(bkc_control_selected) X(bkc_menuitem_normal) X(bkc_menuitem_hilite)              \
              X(bkc_menuitem_disabled) X(bkc_menuitem_selected) X(bkc_prop_normal) X(bkc_prop_hilite) X(               \
                  bkc_prop_disabled) X(bkc_prop_selected) X(bkc_defcontrol_normal) X(bkc_defcontrol_selected)          \
                  X(bkc_onerase_top) X(bkc_onerase_bottom) X(bkc_scroll_normal) X(bkc_scroll_hilite) X(                \
                      bkc_scroll_spin) X(bkc_scroll_spin1) X(bkc_scroll_spin2) X(bkc_recttrackbar_normal)              \
                      X(bkc_recttrackbar_hilite) X(bkc_recttrackbar_disabled) X(bkc_recttrackbar_selected) X(          \
                          bkc_timetagtrack_normal) X(fgc_timetagtrack_normal) X(bkc_lbsmatrix_normal_style1_top)       \
                          X(bkc_lbsmatrix_normal_style1_bottom) X(bkc_lbsmatrix_normal_style2_top) X(                  \
                              bkc_lbsmatrix_normal_style2_bottom) X(bkc_lbsmatrix_normal_style3_top)                   \
                              X(bkc_lbsmatrix_normal_style3_bottom) X(bkc_lbsmatrix_selected_style1_top) X(            \
                                  bkc_lbsmatrix_selected_style1_bottom) X(bkc_lbsmatrix_selected_style2_top)           \
                                  X(bkc_lbsmatrix_selected_style2_bottom) X(bkc_lbsmatrix_selected_style3_top) X(      \
                                      bkc_lbsmatrix_selected_style3_bottom) X(wec_frame_win_normal)                    \
                                      X(wec_frame_win_hilite) X(wec_frame_win_disabled) X(wec_frame_control_normal) X( \
                                          wec_frame_control_hilite) X(wec_frame_control_disabled)                      \
                                          X(wec_frame_menuitem_normal) X(wec_frame_menuitem_hilite) X(                 \
                                              wec_frame_menuitem_disabled) X(wec_frame_prop_normal)                    \
                                              X(wec_frame_prop_hilite) X(wec_frame_prop_disabled) X(wec_frame_border)  \
                                                  X(wec_frame_border_inner) X(wec_frame_border_outer)                  \
                                                      X(fgc_control_div_h) X(fgc_control_div_v) X(wec_3dbox_normal) X( \
                                                          wec_3dbox_reverse) X(wec_3dbox_light) X(wec_3dbox_dark)      \
                                                          X(bkc_pushbutton_start_normal) X(bkc_pushbutton_end_normal)  \
                                                              X(bkc_pushbutton_start_pushed)                           \
                                                                  X(bkc_pushbutton_end_pushed) X(bkc_mcclr_df_title)   \
                                                                      X(fc_mcclr_df_title) X(bkc_mcclr_df_arrow)       \
                                                                          X(bkc_mcclr_df_arrowhi) X(bkc_mcclr_df_day)  \
                                                                              X(bkc_mcclr_df_dayhi) X(fc_mcclr_df_day) \
                                                                                  X(fc_mcclr_df_trailing)              \
                                                                                      X(fc_mcclr_df_dayhi)             \
                                                                                          X(bkc_mcclr_df_weekcapt)     \
                                                                                              X(fc_mcclr_df_weekcapt)

#define LUMGUI_EXTRACOLORS_KEYS(X)                                                                                    \
  X(fc_control_seldisable)                                                                                            \
  X(fc_lbif_style2) X(fc_lbif_style3) X(bkc_hint) X(bkc_syswin) X(bkc_syswin_divrect) X(bkc_syswin_divline)           \
      X(bkc_static) X(bkc_control_hilight_lv) X(bkc_control_selected_lv) X(bkc_control_normal_lv)                     \
          X(bkc_control_fill0_lv) X(bkc_record_normal) X(bkc_record_event) X(bkc_record_smart) X(bkc_record_time)     \
              X(bkc_record_motion) X(bkc_record_alarm) X(bkc_record_motionoralarm) X(bkc_record_motionandalarm)       \
                  X(bkc_disk_normal) X(bkc_disk_drawframe) X(bkc_disk_picture) X(bkc_disk_success) X(bkc_disk_fail)   \
                      X(bkc_disk_untested) X(bkc_vd_alloc) X(bkc_vd_unalloc) X(bkc_motion_fill) X(bkc_selected_frame) \
                          X(bkc_selected_smartframe) X(fgc_motion_scope_color) X(fgc_disk_detect_color)               \
                              X(fgc_vd_border_color) X(fgc_netda_upload_color) X(fgc_netda_download_color)            \
                                  X(fgc_osd_datepos_color) X(fgc_osd_titlepos_color) X(fgc_preview_left_color)        \
                                      X(fgc_preview_rect_color) X(fgc_camera_shelter_color1)                          \
                                          X(fgc_camera_shelter_color2) X(fgc_camera_shelter_color3)                   \
                                              X(fgc_camera_shelter_color4) X(fgc_schedule_snapshot_color)             \
                                                  X(edit_fill_start) X(edit_fill_end) X(listbox_bkgnd_fill)           \
                                                      X(listbox_comm_fill0) X(listbox_comm_fill1)                     \
                                                          X(listbox_matrix_fill0_start) X(listbox_matrix_fill0_end)   \
                                                              X(listbox_matrix_fill1_start)                           \
                                                                  X(listbox_matrix_fill1_end) X(vscroll_fill_start)   \
                                                                      X(vscroll_fill_end)

#define LUMGUI_KEY_INDEX(prefix, key) prefix##key,
// Indexes named by key: WinMainMetrics[MWM_captiony],
// WinElementColors[WE_bkc_control_normal], szExtraColors[EC_listbox_bkgnd_fill].
#define LUMGUI_MWM_INDEX(key) LUMGUI_KEY_INDEX(MWM_, key)
#define LUMGUI_WE_INDEX(key) LUMGUI_KEY_INDEX(WE_, key)
#define LUMGUI_EC_INDEX(key) LUMGUI_KEY_INDEX(EC_, key)
enum MainWinMetricIndex { LUMGUI_MAINWINMETRICS_KEYS(LUMGUI_MWM_INDEX) MAINWINMETRICS_COUNT };
enum WindowElementColorIndex { LUMGUI_WINDOWELEMENTCOLORS_KEYS(LUMGUI_WE_INDEX) WINDOWELEMENTCOLORS_COUNT };
enum ExtraColorIndex { LUMGUI_EXTRACOLORS_KEYS(LUMGUI_EC_INDEX) EXTRACOLORS_COUNT };
#undef LUMGUI_MWM_INDEX
#undef LUMGUI_WE_INDEX
#undef LUMGUI_EC_INDEX
#undef LUMGUI_KEY_INDEX

extern const char* const MainWinMetricsKeys[MAINWINMETRICS_COUNT];
extern const char* const WindowElementColorsKeys[WINDOWELEMENTCOLORS_COUNT];
extern const char* const ExtraColorsKeys[EXTRACOLORS_COUNT];

// Sizes in pixels.
extern int WinMainMetrics[MAINWINMETRICS_COUNT];
// Colours as pixels of the screen's format.
extern uint32_t WinElementColors[WINDOWELEMENTCOLORS_COUNT];
extern uint32_t szExtraColors[EXTRACOLORS_COUNT];

// What the tables take from the fonts and the graphics layer. The defaults
// serve until those exist: caption font 16 and menu font 12 pixels high, and
// the screen's format when there is a screen, else 32-bit 0xFF0000/0xFF00/0xFF.
struct MetricsServices {
  int (*caption_font_height)();  // system logical font 3
  int (*menu_font_height)();     // system logical font 4
  uint32_t (*rgb_to_pixel)(uint8_t r, uint8_t g, uint8_t b);
};
// Installs services (null, or a null member: the default); returns the old
// ones. Start-up only, like the loaders.
MetricsServices SetMetricsServices(const MetricsServices* services);

// Colour values run from 0 to 0xFFFFFF with red in the low byte. 1 when every
// key is present and valid; 0 at the first that is missing or out of range
// (the entries before it are already stored).
int LoadWindowElementColors();
int LoadExtraColors();
// A metric is a decimal number, or "+", "-", "*", "/", "%" and a decimal n
// applied to a font height: the caption font's for minwidth to icony, the
// menu font's for the rest. 1 when every key is present; 0 at the first that
// is missing, divides by zero or leaves the 32-bit range.
int LoadMainWinMetrics();
