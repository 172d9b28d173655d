#pragma once

#include <QString>
#include <string_view>

// File names are bytes, the list holds them as text. A name that is not UTF-8 has no text
// that names it again: decoded, it reads as some other name, which may be another file's.
namespace orvik::NameBytes {

// Whether the name comes back as these very bytes once decoded.
bool roundTrips(std::string_view name);

enum class TextPath {
    exact,       // names the one file it reads as, or nothing at all
    notUtf8,     // decoded from a name that is not UTF-8
    readsAlike,  // cannot be told apart from such a name beside it
};

// What a path handed over as text only (a drop, the open panel, the watcher) names: text
// with a replacement character may have been decoded from a name that is not UTF-8, and
// then names another file or none. Such a component is checked against its folder's
// names as bytes.
TextPath resolve(const QString& path);

}  // namespace orvik::NameBytes
