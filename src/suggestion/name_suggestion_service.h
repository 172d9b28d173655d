#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "extraction/file_content.h"
#include "suggestion/filename_language.h"
#include "suggestion/name_template.h"

namespace orvik {

// A suggested name (never empty, at most 90 characters) and its 0 to 5 tags.
struct NameSuggestion {
    QString name;
    QStringList tags;

    bool operator==(const NameSuggestion&) const = default;
};

// The one way the workflow asks for a name. `suggest` blocks and is called on worker
// threads, several at a time; it throws NameSuggestionError or another orvik::Error.
class NameSuggestionService {
public:
    virtual ~NameSuggestionService() = default;

    virtual NameSuggestion suggest(const FileContent& content, const QString& originalName,
                                   FilenameLanguage language,
                                   const std::optional<NameTemplate>& nameTemplate,
                                   bool includeTags) = 0;
};

}  // namespace orvik
