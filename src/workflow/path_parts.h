#pragma once

#include <QString>

// The pieces of a file path the renamers work with.
namespace orvik::PathParts {

// "/a/b/c.pdf" -> "c.pdf"
inline QString lastComponent(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

// "/a/b/c.pdf" -> "/a/b"; the root stays "/".
inline QString folder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) return QString();
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// The text after the last dot of the name; none for ".hidden" or "name.".
inline QString extension(const QString& path) {
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1) return QString();
    return name.mid(dot + 1);
}

// The name without its extension: "c.pdf" -> "c", "c" -> "c".
inline QString baseName(const QString& path) {
    const QString name = lastComponent(path);
    const QString ext = extension(path);
    return ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
}

// `folder` joined with `name` and, when there is one, "." and `ext`.
inline QString join(const QString& folder, const QString& name, const QString& ext) {
    QString path = folder.endsWith(u'/') ? folder : folder + u'/';
    path += name;
    if (!ext.isEmpty()) path += u'.' + ext;
    return path;
}

}  // namespace orvik::PathParts
