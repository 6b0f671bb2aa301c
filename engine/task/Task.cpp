#include "engine/task/Task.h"

#include <fmt/format.h>

#include "engine/core/CancellationToken.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/task/TaskScheduler.h"

namespace Engine::detail {

void LogUnobservedFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledError&) {
        // Tearing the runtime down cancels every routine on purpose; that is not worth a line.
        if (Runtime::HasCurrent()) {
            auto* scheduler = Runtime::Current().FindService<TaskScheduler>();
            if (scheduler && scheduler->IsShuttingDown()) return;
        }
        Log::Info("Routine cancelled");
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Routine failed: {}", e.what()));
    } catch (...) {
        Log::Error("Routine failed: unknown error");
    }
}

}  // namespace Engine::detail
