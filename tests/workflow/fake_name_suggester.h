#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>
#include <QString>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include "suggestion/name_suggestion_service.h"

namespace orvik::test {

// A suggester the test holds in its hand: every call waits until the test releases the
// file it is about (by its name without extension), then answers through `answer`
// (which may throw). It records what it was asked and how many calls ran at once.
class FakeNameSuggester : public NameSuggestionService {
public:
    struct Call {
        QString originalName;
        FilenameLanguage language;
        std::optional<NameTemplate> nameTemplate;
        bool includeTags;
    };
    using Answer = std::function<NameSuggestion(const FileContent&, const QString& originalName)>;

    explicit FakeNameSuggester(bool gated = true) : gated_(gated) {}

    NameSuggestion suggest(const FileContent& content, const QString& originalName,
                           FilenameLanguage language,
                           const std::optional<NameTemplate>& nameTemplate,
                           bool includeTags) override {
        std::unique_lock lock(mutex_);
        calls_.push_back({originalName, language, nameTemplate, includeTags});
        ++active_;
        maxActive_ = std::max(maxActive_, active_);
        changed_.notify_all();
        changed_.wait(lock,
                      [&] { return !gated_ || releaseAll_ || released_.contains(originalName); });
        --active_;
        Answer answer = answer_;
        lock.unlock();
        if (answer) return answer(content, originalName);
        return {QStringLiteral("Named ") + originalName,
                includeTags ? QStringList{QStringLiteral("tag-") + originalName} : QStringList{}};
    }

    void setAnswer(Answer answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    void release(const QString& originalName) {
        std::lock_guard lock(mutex_);
        released_.insert(originalName);
        changed_.notify_all();
    }
    void releaseAll() {
        std::lock_guard lock(mutex_);
        releaseAll_ = true;
        changed_.notify_all();
    }

    // Blocks the test thread (not a worker) until `count` calls are waiting at once.
    bool waitForActive(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return active_ == count; });
    }

    int active() const {
        std::lock_guard lock(mutex_);
        return active_;
    }
    int maxActive() const {
        std::lock_guard lock(mutex_);
        return maxActive_;
    }
    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    const bool gated_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
    QSet<QString> released_;
    bool releaseAll_ = false;
    int active_ = 0;
    int maxActive_ = 0;
    Answer answer_;
};

// Runs the main thread's event loop until `condition` holds; false if it never does
// within a generous bound (a hang guard, not a timing expectation).
inline bool processEventsUntil(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(std::chrono::seconds(30));
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace orvik::test
