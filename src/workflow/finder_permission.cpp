#include "workflow/finder_permission.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <optional>

namespace orvik {
namespace {

// The automation-permission status for Finder, or absent when Finder cannot be addressed
// at all. Linux has no Finder.
std::optional<int> automationStatus(FinderPermission::Prompt /*prompt*/) { return std::nullopt; }

}  // namespace

FinderPermission::Status FinderPermission::fromOSStatus(int status) {
    if (status == 0) return granted;
    if (status == -1744) return notDetermined;
    return denied;
}

FinderPermission::Status FinderPermission::determine(Prompt prompt) {
    const std::optional<int> status = automationStatus(prompt);
    return status ? fromOSStatus(*status) : denied;
}

void FinderPermission::request(std::function<void(Status)> completion) {
    QThreadPool::globalInstance()->start([completion = std::move(completion)] {
        const Status answer = determine(Prompt::ifNeeded);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || !completion) return;
        QMetaObject::invokeMethod(
            app, [completion, answer] { completion(answer); }, Qt::QueuedConnection);
    });
}

}  // namespace orvik
