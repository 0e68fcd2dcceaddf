#pragma once
// A Start's services as its record sees them: the message boxes, the processes, the drives and
// volumes and the mounted partitions pass on every call and tell the record what was asked and
// what came of it. So the log holds every question and its answer, every process with its exit
// code and running time, every volume locked and dismounted (with the error codes and the time
// the lock took) and every partition taken off and put back, and the journal learns of each
// volume and partition before it is taken, without the steps that ask telling it one by one.
// A failure shown in a box (OK only, a warning or an error) names the Start's log.
#include <memory>

#include "lang/language.h"
#include "start/start_context.h"
#include "start/start_record.h"

namespace kelvane {

class RecordedServices {
 public:
  RecordedServices(const StartServices& os, const Language& language, StartRecord& record);
  ~RecordedServices();
  RecordedServices(const RecordedServices&) = delete;
  RecordedServices& operator=(const RecordedServices&) = delete;

  // `os` with the recorded services in place of its own.
  StartServices& services() { return services_; }

 private:
  struct Recorders;
  std::unique_ptr<Recorders> recorders_;
  StartServices services_;
};

}  // namespace kelvane
