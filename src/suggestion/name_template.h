#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "suggestion/filename_language.h"

namespace orvik {

// One part of a templated name, in composition order.
enum class TemplateField { date, vendor, amount, title, documentType, parties };

// Every field, in the order the views offer them.
inline constexpr std::array<TemplateField, 6> allTemplateFields{
    TemplateField::date,  TemplateField::vendor,       TemplateField::amount,
    TemplateField::title, TemplateField::documentType, TemplateField::parties};

// The stored form and id: "date", "vendor", "amount", "title", "type", "parties".
QString rawValue(TemplateField field);

// Exactly one of the six raw values, else nothing.
std::optional<TemplateField> templateFieldFromRawValue(QStringView raw);

// The field's label in the interface language.
QString label(TemplateField field);
QStringList labelTexts(const QList<TemplateField>& fields);

// What the prompt writes for the field ("YYYY-MM-DD", "Vendor", …) and what it means.
QString placeholder(TemplateField field);
QString promptMeaning(TemplateField field);

// How a name is composed: an ordered list of fields, optionally named by the user.
struct NameTemplate {
    QString id;
    std::optional<QString> name;
    QList<TemplateField> fields;

    bool operator==(const NameTemplate&) const = default;

    // The four built-ins: invoice, receipt, document, contract (no names).
    static const QList<NameTemplate>& builtIns();
    // Built-in id to its English name; also decides whether an id is a built-in one.
    static const QMap<QString, QString>& builtInNames();
    static bool isBuiltInID(const QString& id) { return builtInNames().contains(id); }

    // The name the views show: the localized built-in name for a built-in id, else the
    // user's non-empty name verbatim, else the localized "Untitled".
    QString displayName() const;
    // The field labels joined with " · ".
    QString fieldSummary() const;

    // JSON form: {"id":…, "name":… (only when present), "fields":[raw values]}.
    nlohmann::ordered_json toJson() const;
    // Strict: "id" a string, "name" missing/null/string, "fields" an array of known raw
    // values; anything else gives nothing. Unknown keys are ignored.
    static std::optional<NameTemplate> fromJson(const nlohmann::json& json);
    static std::optional<NameTemplate> fromJson(const nlohmann::ordered_json& json);

    // The stored form of a list: the JSON array, compact, in list order.
    static QByteArray encodeList(const QList<NameTemplate>& templates);
    // The list when `data` is a JSON array of valid templates, else nothing.
    static std::optional<QList<NameTemplate>> decodeList(const QByteArray& data);
};

// One sample per field joined with " - ", in the words of `language`.
QString exampleFilename(FilenameLanguage language, const QList<TemplateField>& fields);

// The first template whose id equals `id` exactly, or nothing.
std::optional<NameTemplate> templateWithID(const QList<NameTemplate>& templates, const QString& id);

}  // namespace orvik

Q_DECLARE_METATYPE(orvik::NameTemplate)
