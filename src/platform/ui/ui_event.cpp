/*
 * Logs the refusal when code tries to change an event's binding names or target count.
 */
#include "platform/ui/ui_event.h"

#include "platform/services/log.h"

namespace engine::detail {

void ReportReadOnlyBindings(const std::string& fieldName) {
  Log::Error(fieldName +
             " is read-only: an event's wiring is made in code (AddPersistentListener); "
             "left as it was");
}

}  // namespace engine::detail
