#pragma once

namespace kelvane {

// Membership of the caller's token in the built-in Administrators group; any failure is "no".
class AdministratorCheck {
 public:
  virtual ~AdministratorCheck() = default;
  virtual bool IsAdministrator() const = 0;
};

}  // namespace kelvane
