#pragma once

#include <QString>

#include "extraction/extraction.h"

namespace orvik {

// Reads one file into what the model is to see, or the reason it cannot: probes the
// file, then dispatches by its lower-cased extension to the plain-text, PDF, image
// or document readers. Synchronous, possibly slow, safe to call from several worker
// threads at once; never throws.
Extraction extractContent(const QString& path);

namespace ContentExtractor {

// Whether the file is a cloud placeholder whose content is not on this machine.
// Linux file systems have no such flag, so this answers false.
bool isDatalessPlaceholder(const QString& path);

// The plain-text reader: the whole file as strict UTF-8, finished; noTextFound for
// bytes that are not valid UTF-8 or a file that cannot be read.
Extraction extractPlainText(const QString& path);

// The outcome of a reader whose file was cut short or rewritten while it read it: what
// it read is not the file, so it is unreadable for now, with a message that says so.
Extraction changedWhileRead();

}  // namespace ContentExtractor
}  // namespace orvik
