#pragma once
// What the settings-file editing tells before it changes anything, so that the Start can note
// it first (its journal): what an interrupted Start leaves in a VM can then be taken out again.
#include <string>

#include "vbox/settings_passes.h"
#include "vbox/vm_reference.h"

namespace kelvane {

class VmEditObserver {
 public:
  virtual ~VmEditObserver() = default;
  // The VM's settings file was read and nothing is changed yet; `lists` is how its lists stood.
  virtual void SettingsFileRead(const ResolvedVm& vm, const ListsBefore& lists) = 0;
  // A descriptor file is about to be written with `text` (or is kept, an earlier file holding
  // that text already).
  virtual void DescriptorWriting(const std::wstring& path, const std::string& text) = 0;
};

}  // namespace kelvane
