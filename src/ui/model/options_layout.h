#pragma once
// Where the options dialog's controls go: three groups below each other (general, VirtualBox,
// QEMU), two of them holding a smaller group, OK and Cancel at the bottom right and the Start
// logs' button at the bottom left. Every size
// follows the screen's scaling and the measured texts, so no caption is cut.
#include <array>
#include <functional>

#include "platform/geometry.h"

namespace kelvane {

enum OptionsControl : int {
  kOptGeneralGroup,
  kOptWaitLabel,
  kOptWaitEdit,
  kOptLock,
  kOptSecondDrive,
  kOptBackup,
  kOptDontWarn,
  kOptTypeGroup,
  kOptVirtualBoxButton,
  kOptQemuButton,
  kOptOnlyUsb,
  kOptAutomaticFont,
  kOptChooseFont,
  kOptEscapeKey,
  kOptLanguageLabel,
  kOptLanguageList,
  kOptVirtualBoxGroup,
  kOptVBoxExeLabel,
  kOptVBoxExeEdit,
  kOptVBoxBrowse,
  kOptMethodGroup,
  kOptAutodetect,
  kOptUseVBoxManage,
  kOptDirectly,
  kOptCpuVirtualization,
  kOptRemoveDrive,
  kOptQemuGroup,
  kOptQemuExeLabel,
  kOptQemuExeEdit,
  kOptQemuBrowse,
  kOptParamsLabel,
  kOptParamsEdit,
  kOptOk,
  kOptCancel,
  kOptLogs,
  kOptControlCount
};

// What the layout needs to know, in pixels at the dialog's scaling.
struct OptionsMeasures {
  int dpi = 96;
  int client_width = 0;      // from the document's Options/Width
  int max_client_width = 0;  // the dialog grows to fit its captions up to this width (0: no limit)
  int text_height = 13;      // one line of the dialog's font
  int check_box_extra = 0;   // a check box's box and its gap before the caption
  int glyph = 16;            // the default-type buttons' glyphs
  // The caption widths (text only) of every control that has a caption; 0 for the others.
  std::array<int, kOptControlCount> text{};
  // Height of a check box's caption wrapped at `width` (only asked when the caption does not
  // fit on one line even at the largest width); by default one line.
  std::function<int(OptionsControl, int width)> wrapped_height;
};

struct OptionsLayout {
  int client_width = 0;
  int client_height = 0;
  std::array<Rect, kOptControlCount> controls{};
};

OptionsLayout LayOutOptions(const OptionsMeasures& m);

}  // namespace kelvane
