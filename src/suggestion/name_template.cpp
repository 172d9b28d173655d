/*
 * Maps each template field to its stored, shown, prompt and sample texts, and carries templates to
 * and from JSON. Writing goes through rawValue, and templateFieldFromRawValue searches that same
 * function, so one switch defines both directions. Reading is all or nothing: one bad field
 * rejects its template, and one bad template rejects its list. Built-in templates carry only an id
 * and fields; displayName finds their name from the id when asked.
 */
#include "suggestion/name_template.h"

#include "platform/ui_language_bundle.h"

namespace orvik {
namespace {

// A template because json and ordered_json are distinct types; both fromJson overloads and
// decodeList come here. An empty id, an empty field list and repeated fields are all accepted.
template <typename Json>
std::optional<NameTemplate> decodeTemplate(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto id = json.find("id");
    if (id == json.end() || !id->is_string()) return std::nullopt;
    NameTemplate result;
    result.id = QString::fromStdString(id->template get<std::string>());

    const auto name = json.find("name");
    // A null name counts as absent, while an empty string is kept as a present, empty name.
    if (name != json.end() && !name->is_null()) {
        if (!name->is_string()) return std::nullopt;
        result.name = QString::fromStdString(name->template get<std::string>());
    }

    const auto fields = json.find("fields");
    if (fields == json.end() || !fields->is_array()) return std::nullopt;
    for (const auto& element : *fields) {
        if (!element.is_string()) return std::nullopt;
        const auto field =
            templateFieldFromRawValue(QString::fromStdString(element.template get<std::string>()));
        // Skipping an unknown field would change how names are composed, so ["date", "total"]
        // gives no template at all, not one with the date alone.
        if (!field) return std::nullopt;
        result.fields.append(*field);
    }
    return result;
}

}  // namespace

// These strings are in stored lists, so changing one makes decodeList reject every list that uses
// the old form. documentType is stored as "type", not under its enumerator's name.
QString rawValue(TemplateField field) {
    switch (field) {
        case TemplateField::date:
            return QStringLiteral("date");
        case TemplateField::vendor:
            return QStringLiteral("vendor");
        case TemplateField::amount:
            return QStringLiteral("amount");
        case TemplateField::title:
            return QStringLiteral("title");
        case TemplateField::documentType:
            return QStringLiteral("type");
        case TemplateField::parties:
            return QStringLiteral("parties");
    }
    return QStringLiteral("date");
}

// The comparison is exact and case-sensitive: "type" gives documentType, while "Type" and
// "documentType" give nothing. A field left out of allTemplateFields could be written but not read
// back.
std::optional<TemplateField> templateFieldFromRawValue(QStringView raw) {
    for (TemplateField field : allTemplateFields)
        if (raw == rawValue(field)) return field;
    return std::nullopt;
}

QString label(TemplateField field) {
    switch (field) {
        case TemplateField::date:
            return localized(QT_TRANSLATE_NOOP3("Orvik", "Date", "Naming template field label"));
        case TemplateField::vendor:
            return localized(QT_TRANSLATE_NOOP3("Orvik", "Vendor", "Naming template field label"));
        case TemplateField::amount:
            return localized(QT_TRANSLATE_NOOP3("Orvik", "Amount", "Naming template field label"));
        case TemplateField::title:
            return localized(QT_TRANSLATE_NOOP3("Orvik", "Title", "Naming template field label"));
        case TemplateField::documentType:
            return localized(QT_TRANSLATE_NOOP3(
                "Orvik", "Type", "Naming template field label: the kind of document"));
        case TemplateField::parties:
            return localized(QT_TRANSLATE_NOOP3(
                "Orvik", "Parties", "Naming template field label: the parties of a contract"));
    }
    return {};
}

QStringList labelTexts(const QList<TemplateField>& fields) {
    QStringList labels;
    labels.reserve(fields.size());
    for (TemplateField field : fields) labels.append(label(field));
    return labels;
}

QString placeholder(TemplateField field) {
    switch (field) {
        case TemplateField::date:
            return QStringLiteral("YYYY-MM-DD");
        case TemplateField::vendor:
            return QStringLiteral("Vendor");
        case TemplateField::amount:
            return QStringLiteral("Amount");
        case TemplateField::title:
            return QStringLiteral("Title");
        case TemplateField::documentType:
            return QStringLiteral("Type");
        case TemplateField::parties:
            return QStringLiteral("Party A x Party B");
    }
    return {};
}

// The formats agree with placeholder and exampleFilename: the date as YYYY-MM-DD and the parties
// joined with " x ". A change to one belongs in all three.
QString promptMeaning(TemplateField field) {
    switch (field) {
        case TemplateField::date:
            return QStringLiteral("the document's date in YYYY-MM-DD format");
        case TemplateField::vendor:
            return QStringLiteral(
                "the company/vendor (or store) name, exactly as written in the document");
        case TemplateField::amount:
            return QStringLiteral("the total amount including currency (e.g. 174.24 EUR)");
        case TemplateField::title:
            return QStringLiteral("a short descriptive title for the document");
        case TemplateField::documentType:
            return QStringLiteral("the kind of document (contract, agreement, offer, \u2026)");
        case TemplateField::parties:
            return QStringLiteral("the parties involved, joined with \" x \"");
    }
    return {};
}

const QList<NameTemplate>& NameTemplate::builtIns() {
    using F = TemplateField;
    // Built once, on the first call, and shared by reference afterwards. Invoice and receipt have
    // the same fields, so only the id tells them apart.
    static const QList<NameTemplate> templates{
        {QStringLiteral("invoice"), std::nullopt, {F::date, F::vendor, F::amount}},
        {QStringLiteral("receipt"), std::nullopt, {F::date, F::vendor, F::amount}},
        {QStringLiteral("document"), std::nullopt, {F::date, F::title}},
        {QStringLiteral("contract"), std::nullopt, {F::date, F::documentType, F::parties}},
    };
    return templates;
}

// The keys must match the ids in builtIns and displayName: isBuiltInID looks only here, so an id
// missing from this map would count as the user's own.
const QMap<QString, QString>& NameTemplate::builtInNames() {
    static const QMap<QString, QString> names{
        {QStringLiteral("invoice"), QStringLiteral("Invoice")},
        {QStringLiteral("receipt"), QStringLiteral("Receipt")},
        {QStringLiteral("document"), QStringLiteral("Document")},
        {QStringLiteral("contract"), QStringLiteral("Contract")},
    };
    return names;
}

QString NameTemplate::displayName() const {
    // Built-in ids are tested before the stored name, so a template with id "invoice" and name
    // "Bills" still shows the localized "Invoice".
    if (id == u"invoice")
        return localized(
            QT_TRANSLATE_NOOP3("Orvik", "Invoice", "Name of the built-in naming template"));
    if (id == u"receipt")
        return localized(
            QT_TRANSLATE_NOOP3("Orvik", "Receipt", "Name of the built-in naming template"));
    if (id == u"document")
        return localized(
            QT_TRANSLATE_NOOP3("Orvik", "Document", "Name of the built-in naming template"));
    if (id == u"contract")
        return localized(
            QT_TRANSLATE_NOOP3("Orvik", "Contract", "Name of the built-in naming template"));
    if (name && !name->isEmpty()) return *name;
    return localized(QT_TRANSLATE_NOOP3("Orvik", "Untitled",
                                        "Name of a naming template the user has not named"));
}

QString NameTemplate::fieldSummary() const {
    return labelTexts(fields).join(QStringLiteral(" \u00B7 "));
}

nlohmann::ordered_json NameTemplate::toJson() const {
    // ordered_json keeps keys in the order they are set, so the output runs id, name, fields;
    // plain json would sort them.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id.toStdString();
    // An absent name leaves the key out, while an empty one is written as "", so the two stay
    // distinct when read back.
    if (name) json["name"] = name->toStdString();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (TemplateField field : fields) list.push_back(rawValue(field).toStdString());
    json["fields"] = std::move(list);
    return json;
}

std::optional<NameTemplate> NameTemplate::fromJson(const nlohmann::json& json) {
    return decodeTemplate(json);
}

std::optional<NameTemplate> NameTemplate::fromJson(const nlohmann::ordered_json& json) {
    return decodeTemplate(json);
}

// An empty list becomes [], which decodeList reads back as an empty list, not as nothing. The dump
// is one line, with non-ASCII text left as UTF-8.
QByteArray NameTemplate::encodeList(const QList<NameTemplate>& templates) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const NameTemplate& t : templates) list.push_back(t.toJson());
    // Replace keeps a stray lone surrogate in a name from aborting the whole write.
    const std::string bytes =
        list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<QList<NameTemplate>> NameTemplate::decodeList(const QByteArray& data) {
    // The last argument turns parse exceptions off: malformed or empty data yields a discarded
    // value, tested below.
    const nlohmann::json json =
        nlohmann::json::parse(data.constBegin(), data.constEnd(), nullptr, false);
    if (json.is_discarded() || !json.is_array()) return std::nullopt;
    QList<NameTemplate> templates;
    templates.reserve(static_cast<qsizetype>(json.size()));
    for (const auto& element : json) {
        auto decoded = decodeTemplate(element);
        // A damaged entry gives up the whole list, so the caller cannot mistake a shortened list
        // for the full one. Repeated ids are not checked here.
        if (!decoded) return std::nullopt;
        templates.append(std::move(*decoded));
    }
    return templates;
}

QString exampleFilename(FilenameLanguage language, const QList<TemplateField>& fields) {
    QStringList samples;
    samples.reserve(fields.size());
    for (TemplateField field : fields) {
        switch (field) {
            case TemplateField::date:
                samples.append(QStringLiteral("2025-12-17"));
                break;
            case TemplateField::vendor:
                samples.append(QStringLiteral("Squarespace"));
                break;
            case TemplateField::amount:
                samples.append(QStringLiteral("174.24 EUR"));
                break;
            case TemplateField::title:
                // Only the title and the document type depend on the language. A language other
                // than Dutch or Spanish gets the English title.
                samples.append(language == FilenameLanguage::dutch ? QStringLiteral("Jaaroverzicht")
                               : language == FilenameLanguage::spanish
                                   ? QStringLiteral("Informe anual")
                                   : QStringLiteral("Annual report"));
                break;
            case TemplateField::documentType:
                samples.append(language == FilenameLanguage::spanish ? QStringLiteral("Contrato")
                                                                     : QStringLiteral("Contract"));
                break;
            case TemplateField::parties:
                samples.append(QStringLiteral("Acme x Jansen"));
                break;
        }
    }
    // Date and title in Spanish give "2025-12-17 - Informe anual"; no fields give an empty string.
    return samples.join(QStringLiteral(" - "));
}

std::optional<NameTemplate> templateWithID(const QList<NameTemplate>& templates,
                                           const QString& id) {
    // The match is copied out, so the result stays valid when the list changes.
    for (const NameTemplate& t : templates)
        if (t.id == id) return t;
    return std::nullopt;
}

}  // namespace orvik
