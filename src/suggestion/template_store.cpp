#include "suggestion/template_store.h"

#include <QUuid>
#include <memory>

#include "platform/settings_keys.h"
#include "suggestion/logging.h"

namespace orvik {

TemplateStore& TemplateStore::shared() {
    static std::unique_ptr<TemplateStore> instance;
    Defaults& standard = Defaults::standard();
    // The standard store is only ever swapped by tests; follow it rather than keep a
    // store on a domain that is gone.
    if (!instance || instance->defaults() != &standard)
        instance = std::make_unique<TemplateStore>(standard);
    return *instance;
}

TemplateStore::TemplateStore(Defaults& defaults, QObject* parent)
    : QObject(parent), defaults_(&defaults) {
    if (const std::optional<QByteArray> data = defaults.data(SettingsKey::templates)) {
        if (auto decoded = NameTemplate::decodeList(*data)) {
            templates_ = std::move(*decoded);
            qCDebug(suggestionLog) << "templates read:" << templates_.size();
            return;
        }
        unreadable_ = *data;
    }
    // Anything under the key that is not a list we read, data or not, is kept as the file
    // has it before the list is written anew.
    unreadableStored_ = defaults.contains(SettingsKey::templates.key);
    if (unreadableStored_)
        qCWarning(suggestionLog) << "the stored templates do not decode; they are kept aside";
    templates_ = NameTemplate::builtIns();
}

void TemplateStore::setTemplates(const QList<NameTemplate>& templates) {
    templates_ = templates;
    changedList();
}

QString TemplateStore::add(const QList<TemplateField>& fields) {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    templates_.append(NameTemplate{id, std::nullopt, fields});
    changedList();
    return id;
}

void TemplateStore::update(const NameTemplate& updated) {
    for (NameTemplate& t : templates_) {
        if (t.id != updated.id) continue;
        t = updated;
        changedList();
        return;
    }
}

void TemplateStore::deleteTemplate(const QString& id) {
    if (!templateWithID(templates_, id)) return;
    if (NameTemplate::isBuiltInID(id)) return;
    templates_.removeIf([&id](const NameTemplate& t) { return t.id == id; });
    changedList();
}

void TemplateStore::save() {
    if (!defaults_) return;
    keepUnreadableAside();
    defaults_->setData(SettingsKey::templates, NameTemplate::encodeList(templates_));
}

void TemplateStore::changedList() {
    save();
    emit templatesChanged();
}

void TemplateStore::keepUnreadableAside() {
    if (unreadableStored_) {
        defaults_->keepFileAsideBeforeWriting();
        unreadableStored_ = false;
    }
    if (!unreadable_) return;
    // Never overwrite data kept aside earlier: the next free key takes it.
    QString key = SettingsKey::keptAside(SettingsKey::templatesUnreadable, 1);
    for (int n = 2; defaults_->contains(key); ++n) {
        if (defaults_->data(key) == unreadable_) {
            unreadable_.reset();
            return;
        }
        key = SettingsKey::keptAside(SettingsKey::templatesUnreadable, n);
    }
    defaults_->setData(key, *unreadable_);
    unreadable_.reset();
}

}  // namespace orvik
