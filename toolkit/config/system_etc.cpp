// The system configuration: the paths of the outputs' configuration files,
// the object loaded during start-up, and the read every module goes through.
#include <cstdio>

#include "lumgui/etc.h"

// Holds the configuration paths and the loaded system object, and answers reads from that object
// or, while there is none, straight from the main file. BuildEtcFilePaths must have succeeded
// before the file reads have a path to use; LoadSystemEtc calls it first.
char ETCFILEPATH[ETC_MAXPATH] = "";
char AUXSETCFILEPATH[ETC_MAXPATH] = "";
EtcObject* hSysEtc = nullptr;
EtcObject* hAuxSysEtc = nullptr;

namespace {

constexpr char kConfDir[] = "../guiRes/tarsaRes/conf/";
constexpr char kMainFile[] = "1024x768.cfg";
constexpr char kAuxFile[] = "720x576.cfg";

}  // namespace

int BuildEtcFilePaths() {
  char path[ETC_MAXPATH];
  std::snprintf(path, sizeof path, "%s%s", kConfDir, kMainFile);
  char engine[8];
  // Only the success of this read matters, as a test that the file can be used; the value is
  // dropped. The global paths are written after it, so a failure leaves them as they were.
  if (GetValueFromEtcFile(path, "system", "gal_engine", engine, sizeof engine) != 0) return 0;
  std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path);
  std::snprintf(AUXSETCFILEPATH, sizeof AUXSETCFILEPATH, "%s%s", kConfDir, kAuxFile);
  return 1;
}

int LoadSystemEtc() {
  if (!BuildEtcFilePaths()) return 0;
  if (hSysEtc && hAuxSysEtc) return 1;
  EtcObject* loaded = LoadEtcFile(ETCFILEPATH);
  // The old object goes even when the new load failed. hSysEtc is then null and the value reads
  // fall back to the file.
  if (hSysEtc) UnloadEtcFile(hSysEtc);
  hSysEtc = loaded;
  return loaded ? 1 : 0;
}

void UnloadSystemEtc() {
  if (hSysEtc) UnloadEtcFile(hSysEtc);
  if (hAuxSysEtc) UnloadEtcFile(hAuxSysEtc);
  hSysEtc = nullptr;
  hAuxSysEtc = nullptr;
}

// Needs the loaded object and does not fall back to the file: -1 means nothing is loaded, -2 that
// the section was not found.
int GetEtcSectionKeyCount(const char* section) {
  if (!hSysEtc) return -1;
  EtcSection* sec = FindSectionInEtc(hSysEtc, section, 0);
  return sec ? sec->key_count : -2;
}

int GetValueFromSysConfig(const char* section, const char* key, char* value, int len) {
  if (len <= 0) return -1;
  if (hSysEtc) return GetValueFromEtc(hSysEtc, section, key, value, len);
  return GetValueFromEtcFile(ETCFILEPATH, section, key, value, len);
}

int GetIntValueFromSysConfig(const char* section, const char* key, int* value) {
  if (hSysEtc) return GetIntValueFromEtc(hSysEtc, section, key, value);
  return GetIntValueFromEtcFile(ETCFILEPATH, section, key, value);
}
