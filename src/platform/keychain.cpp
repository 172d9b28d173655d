#include "platform/keychain.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
// The reads go by item paths (the part of the API that libsecret still calls subject to
// change, stable for years) so that no item object is made on a worker thread.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <QStringDecoder>

#include "platform/logging.h"

namespace orvik {

namespace {

// Our items' schema plays the part of the generic-password item class: an item is ours
// and named by its service and account, nothing else.
const SecretSchema kGenericPassword = {"com.orvik.GenericPassword",
                                       SECRET_SCHEMA_NONE,
                                       {
                                           {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       },
                                       0,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};

template <typename T>
struct GObjectRef {
    T* object = nullptr;
    GObjectRef() = default;
    explicit GObjectRef(T* o) : object(o) {}
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
    ~GObjectRef() {
        if (object) g_object_unref(object);
    }
};

struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() {
        if (error) g_error_free(error);
    }
};

struct ItemList {
    GList* items = nullptr;
    ~ItemList() { g_list_free_full(items, g_object_unref); }
    SecretItem* first() const { return items ? SECRET_ITEM(items->data) : nullptr; }
};

struct Attributes {
    GHashTable* table;
    Attributes(const KeychainQuery& query)
        : service(query.service.toUtf8()), account(query.account.toUtf8()) {
        table = secret_attributes_build(&kGenericPassword, "service", service.constData(),
                                        "account", account.constData(), nullptr);
    }
    ~Attributes() {
        if (table) g_hash_table_unref(table);
    }
    QByteArray service;
    QByteArray account;
};

// The service's words for a failure, without the D-Bus error name GLib puts before them.
QString reasonOf(ErrorHolder& error) {
    if (!error.error) return QString();
    g_dbus_error_strip_remote_error(error.error);
    return error.error->message ? QString::fromUtf8(error.error->message) : QString();
}

// Never unlocks and never prompts: a locked item counts as one we cannot read, since
// reads happen on worker threads for every request. `error` tells a search that failed
// from one that found nothing.
ItemList findItems(SecretService* service, const KeychainQuery& query, int flags,
                   ErrorHolder& error) {
    ItemList list;
    Attributes attributes(query);
    if (!attributes.table) return list;
    list.items = secret_service_search_sync(service, &kGenericPassword, attributes.table,
                                            SecretSearchFlags(flags), nullptr, &error.error);
    return list;
}

GObjectRef<SecretService> connect(ErrorHolder& error) {
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error.error);
    if (!service)
        qCWarning(platformLog) << "the keyring cannot be reached:"
                               << (error.error ? error.error->message : "no reason given");
    return GObjectRef<SecretService>(service);
}

GObjectRef<SecretService> connect() {
    ErrorHolder error;
    return connect(error);
}

}  // namespace

KeychainQuery keychainBaseQuery(const QString& service, const QString& account) {
    return KeychainQuery{service, account};
}

std::optional<QByteArray> keychainReadData(const QString& service, const QString& account) {
    GObjectRef<SecretService> connection = connect();
    if (!connection.object) return std::nullopt;
    Attributes attributes(keychainBaseQuery(service, account));
    if (!attributes.table) return std::nullopt;
    // By path, without an item object: one made on a worker thread subscribes to signals
    // whose records GLib frees only from that thread's main loop, which a worker never
    // runs. A locked item is not read (it is neither unlocked nor asked for).
    ErrorHolder searchError;
    gchar** unlocked = nullptr;
    gchar** locked = nullptr;
    const bool searched = secret_service_search_for_dbus_paths_sync(
        connection.object, &kGenericPassword, attributes.table, nullptr, &unlocked, &locked,
        &searchError.error);
    const QByteArray path(searched && unlocked && unlocked[0] ? unlocked[0] : "");
    g_strfreev(unlocked);
    g_strfreev(locked);
    if (path.isEmpty()) return std::nullopt;
    ErrorHolder readError;
    SecretValue* value = secret_service_get_secret_for_dbus_path_sync(
        connection.object, path.constData(), nullptr, &readError.error);
    if (!value) return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    QByteArray data(bytes ? bytes : "", qsizetype(bytes ? length : 0));
    secret_value_unref(value);
    return data;
}

std::optional<QString> keychainRead(const QString& service, const QString& account) {
    const std::optional<QByteArray> data = keychainReadData(service, account);
    if (!data) return std::nullopt;
    // A leading byte-order mark is part of the value, not a marker to drop.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(*data);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

KeychainOutcome keychainSaveData(const QByteArray& value, const QString& service,
                                 const QString& account) {
    ErrorHolder connectError;
    GObjectRef<SecretService> connection = connect(connectError);
    if (!connection.object) return KeychainOutcome::failed(reasonOf(connectError));
    const KeychainQuery query = keychainBaseQuery(service, account);

    ErrorHolder searchError;
    ItemList items = findItems(connection.object, query, SECRET_SEARCH_NONE, searchError);
    if (searchError.error) return KeychainOutcome::failed(reasonOf(searchError));
    SecretValue* secret = secret_value_new(value.constData(), gssize(value.size()), "text/plain");
    bool saved = false;
    ErrorHolder error;
    if (SecretItem* item = items.first()) {
        // Update in place; a locked item makes this fail rather than prompt.
        saved = secret_item_set_secret_sync(item, secret, nullptr, &error.error);
    } else {
        Attributes attributes(query);
        const QByteArray label = service.toUtf8();
        saved = attributes.table &&
                secret_service_store_sync(connection.object, &kGenericPassword, attributes.table,
                                          SECRET_COLLECTION_DEFAULT, label.constData(), secret,
                                          nullptr, &error.error);
    }
    secret_value_unref(secret);
    if (!saved)
        qCWarning(platformLog) << "the keyring did not store the item:"
                               << (error.error ? error.error->message : "no reason given");
    return saved ? KeychainOutcome::done() : KeychainOutcome::failed(reasonOf(error));
}

KeychainOutcome keychainSave(const QString& value, const QString& service, const QString& account) {
    return keychainSaveData(value.toUtf8(), service, account);
}

KeychainOutcome keychainDelete(const QString& service, const QString& account) {
    ErrorHolder connectError;
    GObjectRef<SecretService> connection = connect(connectError);
    if (!connection.object) return KeychainOutcome::failed(reasonOf(connectError));
    // A search that fails is no empty search: the item may well be there.
    ErrorHolder searchError;
    ItemList items = findItems(connection.object, keychainBaseQuery(service, account),
                               SECRET_SEARCH_ALL, searchError);
    if (searchError.error) return KeychainOutcome::failed(reasonOf(searchError));
    for (GList* node = items.items; node; node = node->next) {
        ErrorHolder error;
        if (!secret_item_delete_sync(SECRET_ITEM(node->data), nullptr, &error.error))
        if (!secret_item_delete_sync(SECRET_ITEM(node->data), nullptr, &error.error)) {
            qCWarning(platformLog) << "the keyring did not remove an item:"
                                   << (error.error ? error.error->message : "no reason given");
            return KeychainOutcome::failed(reasonOf(error));
        }
    }
    return KeychainOutcome::done();
}

}  // namespace orvik
