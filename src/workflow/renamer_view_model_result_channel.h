#pragma once

#include <QMetaObject>
#include <mutex>

#include "workflow/renamer_view_model.h"

namespace orvik {

// The one way back from a child task to the view model. A task that finishes after the
// view model is gone finds no target and drops its result; the lock keeps the target
// alive while the result is posted.
struct RenamerViewModel::ResultChannel {
    std::mutex mutex;
    RenamerViewModel* target = nullptr;

    void deliver(SuggestionResult result) {
        std::lock_guard lock(mutex);
        if (!target) return;
        RenamerViewModel* receiver = target;
        QMetaObject::invokeMethod(
            receiver, [receiver, result = std::move(result)] { receiver->applyResult(result); },
            Qt::QueuedConnection);
    }
};

}  // namespace orvik
