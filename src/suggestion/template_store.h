#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "platform/defaults.h"
#include "suggestion/name_template.h"

namespace orvik {

// The naming templates the user can choose from, in display order, kept under
// "templates" in the user defaults. Main thread only; every change saves the list and
// emits templatesChanged().
class TemplateStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplateStore)
    Q_PROPERTY(QList<orvik::NameTemplate> templates READ templates WRITE setTemplates NOTIFY
                   templatesChanged)

public:
    // The shared store on Defaults::standard(), made on first use.
    static TemplateStore& shared();

    // Loads the stored list, or the built-ins when there is none or it does not
    // decode. Writes nothing.
    explicit TemplateStore(Defaults& defaults, QObject* parent = nullptr);

    const QList<NameTemplate>& templates() const { return templates_; }
    // Replaces the whole list and saves it.
    void setTemplates(const QList<NameTemplate>& templates);

    // Appends a new unnamed template with a fresh id and returns that id.
    QString add(const QList<TemplateField>& fields);
    // Replaces the first template with the same id; an unknown id changes nothing.
    void update(const NameTemplate& updated);
    // Removes every template with `id`, unless it is a built-in id or not in the list.
    void deleteTemplate(const QString& id);
    // Writes the current list.
    void save();

    Defaults* defaults() const { return defaults_.data(); }

signals:
    void templatesChanged();

private:
    void changedList();
    // Keeps what did not decode before the list is written over it.
    void keepUnreadableAside();

    QPointer<Defaults> defaults_;
    QList<NameTemplate> templates_;
    // Whatever stood under the key without decoding, until the file as it was has been
    // kept aside; and stored data that did not decode, until it is kept under its own key.
    bool unreadableStored_ = false;
    std::optional<QByteArray> unreadable_;
};

}  // namespace orvik
